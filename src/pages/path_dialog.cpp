/*
 * Checks and creates install folders for the folder browser. IsValidFolderPath checks syntax only.
 * DoModal hands ValidatePath to the shell's browser as its OK check. That check truncates the
 * typed text, rejects bad syntax and accepts an existing folder. Otherwise it asks, then makes
 * each missing level through CreateFolders. Each failure is shown by Complain, built from the path
 * and one of three endings.
 */
#include "pages/path_dialog.h"

#include <vector>

namespace pages {

namespace {

const char kInvalid[] = "is invalid. Please reenter.";
const char kCannotCreate[] = "can not be created. Please double check.";
const char kDoesNotExist[] = "does not exist. Do you want the folder to be created?";

bool IsDriveLetter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// Rejects empty names, names that begin or end with a space, tab or full stop, and names holding
// any reserved character. For example, "Program Files" passes and "data." fails.
bool IsValidComponent(const std::string& name) {
  if (name.empty()) return false;
  auto edge = [](char c) { return c == ' ' || c == '\t' || c == '.'; };
  if (edge(name.front()) || edge(name.back())) return false;
  return name.find_first_of("\"*/:<>?\\|") == std::string::npos;
}

// The folder names after "X:\"; a closing backslash adds none.
std::vector<std::string> Components(const std::string& path) {
  std::vector<std::string> parts;
  // Assumes at least three characters, which IsValidFolderPath guarantees before any caller gets
  // here. For example, "C:\a\b\" gives a and b, while "C:\a\\b" gives a, an empty name and b.
  std::string rest = path.substr(3);
  if (!rest.empty() && rest.back() == '\\') rest.pop_back();
  if (rest.empty()) return parts;
  size_t start = 0;
  while (true) {
    size_t slash = rest.find('\\', start);
    parts.push_back(
        rest.substr(start, slash == std::string::npos ? std::string::npos : slash - start));
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  return parts;
}

}  // namespace

bool IsValidFolderPath(const std::string& path) {
  if (path.size() < 3 || !IsDriveLetter(path[0]) || path[1] != ':' || path[2] != '\\') return false;
  if (path.size() > 3 && path.substr(3) == "\\") return false;  // "X:\\"
  for (const std::string& name : Components(path))
    if (!IsValidComponent(name)) return false;
  return true;
}

void CPathDialog::Complain(const std::string& ending, const std::string& path) {
  platform_.ui.ShowMessageBox("The folder:\n\n" + path + "\n\n" + ending, caption_,
                              platform::kMbOk | platform::kMbIconExclamation);
}

// Walks down from the drive root, making one level at a time and checking after each MakeDirectory
// that a folder now exists. A failure stops at the first level that could not be made. The message
// names the whole path, and levels already made remain.
bool CPathDialog::CreateFolders(const std::string& path) {
  std::string prefix = path.substr(0, 3);
  if (!platform_.files.IsDirectory(prefix)) {
    Complain(kCannotCreate, path);
    return false;
  }
  for (const std::string& name : Components(path)) {
    if (!IsValidComponent(name)) {
      Complain(kInvalid, path);
      return false;
    }
    prefix += (prefix.back() == '\\' ? "" : "\\") + name;
    platform_.files.MakeDirectory(prefix);  // an existing folder is fine
    if (!platform_.files.IsDirectory(prefix)) {
      Complain(kCannotCreate, path);
      return false;
    }
  }
  return true;
}

bool CPathDialog::ValidatePath(const std::string& typed) {
  // Keeps at most kResultSize - 1 characters, which is 259, leaving room for the terminating zero.
  path_ = typed.substr(0, kResultSize - 1);
  if (!IsValidFolderPath(path_)) {
    Complain(kInvalid, path_);
    return false;
  }
  // Only a folder will do: a file of that name cannot be installed into.
  if (platform_.files.IsDirectory(path_)) return true;
  int answer =
      platform_.ui.ShowMessageBox("The folder:\n\n" + path_ + "\n\n" + kDoesNotExist, caption_,
                                  platform::kMbYesNo | platform::kMbIconQuestion);
  // Declining to create the folder returns false without a message, which keeps the browser open.
  if (answer != platform::kIdYes) return false;
  return CreateFolders(path_);
}

int CPathDialog::DoModal() {
  platform::FolderBrowseRequest request{caption_, prompt_, initialFolder_};
  std::optional<std::string> chosen = platform_.shell.BrowseForFolder(
      request, [this](const std::string& typed) { return ValidatePath(typed); });
  if (!chosen) return kNotAccepted;
  // The chosen path is truncated the same way as in ValidatePath.
  path_ = chosen->substr(0, kResultSize - 1);
  return kAccepted;
}

}  // namespace pages
