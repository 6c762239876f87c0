/*
 * Decides whether a file, folder or registry key named in the uninstall log may be deleted.
 * Canonical reduces a path to an upper-case drive-letter form, or to empty when the path is not
 * plain. RefusePath checks that form against two lists built at construction: kept folders, which
 * may not be removed and may have no ancestor removed, and writable folders, under which removal
 * is allowed. RefuseKey does not use the folder lists; it checks keys against fixed tables of
 * system keys and class names. ForMachine fills both lists from the all-users and per-user folder
 * sets, and adds the install and uninstall folders only to the writable list.
 */
#include "engine/removal_scope.h"

#include <algorithm>
#include <cctype>
#include <string_view>

#include "engine/folder_set.h"
#include "platform/windows_text.h"

namespace engine {
namespace {

// True only when `path` lies strictly inside `folder`: the prefix must match and be followed by a
// backslash, so "C:\APPX" is not under "C:\APP" and equal strings give false. Both arguments are
// compared byte for byte, so callers pass the same case.
bool Under(const std::string& path, const std::string& folder) {
  return path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0 &&
         path[folder.size()] == '\\';
}

// Each byte goes through unsigned char, so bytes above 0x7F are valid arguments to toupper.
std::string Upper(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

// Components Windows resolves to something else than their text: "." and
// "..", trailing dots and blanks (cut by the system), short names ("PROGRA~1").
bool PlainComponent(const std::string& component) {
  // An empty component comes from a doubled backslash such as "C:\A\\B"; the trailing-dot test
  // also catches "." and "..".
  if (component.empty() || component.back() == '.' || component.back() == ' ') return false;
  // A '~' followed by a digit anywhere marks a short name, as in "PROGRA~1", while "A~B" passes.
  // The bound i + 1 < size keeps component[i + 1] in range.
  for (size_t i = 0; i + 1 < component.size(); ++i)
    if (component[i] == '~' && std::isdigit(static_cast<unsigned char>(component[i + 1])))
      return false;
  return true;
}

// Keys the system and other programs keep, under HKEY_LOCAL_MACHINE and
// HKEY_CURRENT_USER: neither they nor a key above them is removed.
constexpr const char* kKeptKeys[] = {
    "SOFTWARE\\MICROSOFT\\WINDOWS\\CURRENTVERSION\\UNINSTALL",
    "SOFTWARE\\MICROSOFT\\WINDOWS\\CURRENTVERSION\\RUN",
    "SOFTWARE\\MICROSOFT\\WINDOWS\\CURRENTVERSION\\RUNONCE",
    "SOFTWARE\\MICROSOFT\\WINDOWS NT\\CURRENTVERSION\\FONTS",
    "SOFTWARE\\CLASSES\\CLSID",
    "SOFTWARE\\POLICIES",
    "SOFTWARE\\WOW6432NODE",
    "SYSTEM\\CURRENTCONTROLSET\\SERVICES",
    "SYSTEM\\CURRENTCONTROLSET\\CONTROL\\SESSION MANAGER\\ENVIRONMENT",
};
// Class keys of the system itself.
constexpr const char* kKeptClasses[] = {
    "CLSID", "INTERFACE", "TYPELIB", "APPID", "*",       "DIRECTORY", "FOLDER",
    "DRIVE", "MIME",      "EXEFILE", ".EXE",  "LNKFILE", "INSTALLER", "ALLFILESYSTEMOBJECTS"};

}  // namespace

// Entries that Canonical rejects, an empty string among them, are dropped, so they can never act
// as a writable or kept root.
RemovalScope::RemovalScope(std::vector<std::string> writable, std::vector<std::string> kept) {
  for (const std::string& folder : writable) {
    const std::string canonical = Canonical(folder);
    if (!canonical.empty()) writable_.push_back(canonical);
  }
  for (const std::string& folder : kept) {
    const std::string canonical = Canonical(folder);
    if (!canonical.empty()) kept_.push_back(canonical);
  }
}

RemovalScope RemovalScope::ForMachine(platform::Platform& platform,
                                      const std::string& installFolder,
                                      const std::string& uninstallFolder) {
  std::vector<std::string> machine;
  // The all-users pass runs first, then the per-user pass; each pass contributes its own shell
  // folders and its own Installer folder.
  for (bool allUsers : {true, false}) {
    FolderLoadReport report;
    const FolderSet f = LoadMachineFolders(platform, allUsers, &report);
    for (const std::string* folder :
         {&f.programFiles, &f.commonFiles, &f.systemFolder, &f.windowsFolder, &f.tempFolder,
          &f.favorites, &f.myPictures, &f.appData, &f.personal, &f.sendTo, &f.fonts, &f.startMenu,
          &f.programsMenu, &f.startUp, &f.desktop})
      if (!folder->empty()) machine.push_back(*folder);
    machine.push_back(platform::WithBackslash(f.windowsFolder) + "Installer");
  }
  // Only `writable` gains the install and uninstall folders. A file inside Program Files may
  // therefore be removed, while Program Files itself, being in `kept`, is refused.
  std::vector<std::string> writable = machine;
  writable.push_back(installFolder);
  writable.push_back(uninstallFolder);
  return RemovalScope(std::move(writable), std::move(machine));
}

std::string RemovalScope::Canonical(const std::string& path) {
  // Only the "X:\" form is accepted, so UNC paths ("\\server\share") and relative paths yield
  // empty.
  if (path.size() < 3 || !std::isalpha(static_cast<unsigned char>(path[0])) || path[1] != ':' ||
      path[2] != '\\')
    return {};
  std::string text = path;
  // "C:\" keeps its backslash because its size is 3, so a drive root stays recognisable by size;
  // "C:\App\" becomes "C:\App".
  if (text.size() > 3 && text.back() == '\\') text.pop_back();
  // The scan starts at index 2, so the drive's own colon is never tested; any later colon, slash,
  // wildcard, quote, angle bracket, pipe or control byte refuses the path.
  for (size_t i = 2; i < text.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c < 0x20 || std::string_view("/:*?\"<>|").find(static_cast<char>(c)) != std::string::npos)
      return {};
  }
  // Every component after the root is a plain name.
  for (size_t at = 3; at < text.size();) {
    size_t end = text.find('\\', at);
    if (end == std::string::npos) end = text.size();
    if (!PlainComponent(text.substr(at, end - at))) return {};
    // When `end` reaches the text's size, `at` moves past it and the loop ends; for "C:\" the loop
    // never runs.
    at = end + 1;
  }
  return Upper(text);
}

std::string RemovalScope::RefusePath(const std::string& path) const {
  const std::string canonical = Canonical(path);
  if (canonical.empty()) return "not a plain local path";
  // After canonicalisation, a size of 3 or less can only be "X:\".
  if (canonical.size() <= 3) return "a drive root";
  // The kept folders are checked before the writable ones because every kept folder also sits in
  // `writable`. For example, "C:\PROGRAM FILES" is refused as kept, "C:\PROGRAM FILES\APP\A.DLL"
  // is allowed as under a writable folder, and "D:\OTHER" falls outside every listed folder.
  for (const std::string& kept : kept_) {
    if (canonical == kept) return "a folder of the system or the user";
    // Here `canonical` is an ancestor of a kept folder, such as the parent of a profile folder.
    if (Under(kept, canonical)) return "a folder above a folder of the system or the user";
  }
  for (const std::string& folder : writable_)
    if (Under(canonical, folder) || canonical == folder) return {};
  return "outside the folders an installation writes to";
}

std::string RemovalScope::RefuseKey(platform::RegRoot root, const std::string& key,
                                    bool wholeTree) const {
  std::string upper = Upper(key);
  while (!upper.empty() && upper.back() == '\\') upper.pop_back();
  if (upper.empty()) return "a root key";
  // A leading backslash or an empty component such as "A\\B" is refused.
  if (upper.front() == '\\' || upper.find("\\\\") != std::string::npos)
    return "not a plain key path";
  // Depth counts components: "SOFTWARE\VENDOR" gives 2.
  const size_t depth = 1 + static_cast<size_t>(std::count(upper.begin(), upper.end(), '\\'));
  // Under the classes root only the first component matters. "CLSID\{x}" is refused at any depth,
  // while "MYAPP.DOC" is allowed even as a whole tree.
  if (root == platform::RegRoot::kClassesRoot) {
    const std::string top = upper.substr(0, upper.find('\\'));
    for (const char* kept : kKeptClasses)
      if (top == kept) return "a class key of the system";
    return {};
  }
  // Under the other roots the first level (SOFTWARE, SYSTEM, Environment)
  // belongs to the system.
  if (depth < 2) return "a top-level key";
  // Under HKEY_USERS three levels are needed, so "X\SOFTWARE" is refused while "X\SOFTWARE\VENDOR"
  // passes this test.
  if (root == platform::RegRoot::kUsers && depth < 3) return "a user's top-level key";
  // A kept key is refused when matched exactly or when the given key lies above it. A key below it
  // passes, so "SOFTWARE\MICROSOFT\WINDOWS\CURRENTVERSION\RUN\APP" is allowed while
  // "SOFTWARE\MICROSOFT" is refused.
  for (const char* kept : kKeptKeys) {
    const std::string k = kept;
    if (upper == k) return "a key the system keeps";
    if (Under(k, upper)) return "a key above one the system keeps";
  }
  // Whole-tree removal of anything below SYSTEM is refused; the same key without `wholeTree`
  // passes.
  if (wholeTree && Under(upper, "SYSTEM")) return "a whole key of the system's configuration";
  // Every product keeps its keys in these.
  if (wholeTree && (upper == "SOFTWARE\\MICROSOFT" || upper == "SOFTWARE\\CLASSES"))
    return "a key shared by every product";
  return {};
}

}  // namespace engine
