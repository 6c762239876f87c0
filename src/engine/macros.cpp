#include "engine/macros.h"

#include <string_view>
#include <vector>

#include "engine/text_replace.h"

namespace engine {

namespace {

using Field = std::string FolderSet::*;

struct Token {
  std::string_view name;
  Field value;
};

// A value that holds a later token is expanded again by the later step; an
// earlier token inside a value stays as it is. The order is part of the
// behaviour.
constexpr Token kEngineOrder[] = {
    {"<ProgramFilesFolder>", &FolderSet::programFiles},
    {"<SystemFolder>", &FolderSet::systemFolder},
    {"<WindowsFolder>", &FolderSet::windowsFolder},
    {"<CommonFilesFolder>", &FolderSet::commonFiles},
    {"<WindowsVolume>", &FolderSet::windowsVolume},
    {"<FavoritesFolder>", &FolderSet::favorites},
    {"<PersonalFolder>", &FolderSet::personal},
    {"<MyPicturesFolder>", &FolderSet::myPictures},
    {"<TempFolder>", &FolderSet::tempFolder},
    {"<SendToFolder>", &FolderSet::sendTo},
    {"<FontsFolder>", &FolderSet::fonts},
    {"<AppDataFolder>", &FolderSet::appData},
    {"<ProductName>", &FolderSet::productName},
    {"<InstallDir>", &FolderSet::installDir},
    {"<Install Dir>", &FolderSet::installDir},
    {"<ProductCode>", &FolderSet::productCode},
    {"<CurrentDrive>", &FolderSet::currentDrive},
    {"<CurrentDirectory>", &FolderSet::currentDirectory},
    {"<UserName>", &FolderSet::userName},
    {"<CompanyName>", &FolderSet::companyName},
    {"<Publisher>", &FolderSet::publisher},
    {"<ProductVersion>", &FolderSet::productVersion},
};

constexpr Token kFrameOrder[] = {
    {"<ProgramFilesFolder>", &FolderSet::programFiles},
    {"<SystemFolder>", &FolderSet::systemFolder},
    {"<WindowsFolder>", &FolderSet::windowsFolder},
    {"<CommonFilesFolder>", &FolderSet::commonFiles},
    {"<WindowsVolume>", &FolderSet::windowsVolume},
    {"<FavoritesFolder>", &FolderSet::favorites},
    {"<PersonalFolder>", &FolderSet::personal},
    {"<MyPicturesFolder>", &FolderSet::myPictures},
    {"<TempFolder>", &FolderSet::tempFolder},
    {"<SendToFolder>", &FolderSet::sendTo},
    {"<FontsFolder>", &FolderSet::fonts},
    {"<AppDataFolder>", &FolderSet::appData},
    {"<ProductName>", &FolderSet::productName},
    {"<CurrentDrive>", &FolderSet::currentDrive},
    {"<CurrentDirectory>", &FolderSet::currentDirectory},
    {"<InstallDir>", &FolderSet::installDir},
    {"<Install Dir>", &FolderSet::installDir},
    {"<ProductCode>", &FolderSet::productCode},
    {"<USERNAME>", &FolderSet::userName},
    {"<UserName>", &FolderSet::userName},
    {"<CompanyName>", &FolderSet::companyName},
    {"<Publisher>", &FolderSet::publisher},
    {"<ProductVersion>", &FolderSet::productVersion},
};

// Characters that end a folder name inside a path or a list of paths.
bool EndsFolderName(const std::string& text, size_t pos) {
  if (pos >= text.size()) return true;
  return std::string_view("\\/\";*?<>|").find(text[pos]) != std::string_view::npos;
}

bool StartsWithAt(const std::string& text, size_t pos, std::string_view part) {
  return text.compare(pos, part.size(), part) == 0;
}

}  // namespace

std::string MacroExpander::ExpandMacros(std::string text) const {
  if (!Contains(text, "<") && !Contains(text, ">")) return text;
  if (variant_ == MacroVariant::kFrame) {
    ReplaceAll(text, "[", "<", isLead_);
    ReplaceAll(text, "]", ">", isLead_);
  }
  ReplaceTokens(text);
  ReplaceVariables(text);
  CollapseDoubleBackslashes(text, isLead_);
  if (variant_ == MacroVariant::kEngine) RelocateDefaultFolder(text);
  return text;
}

void MacroExpander::ReplaceTokens(std::string& text) const {
  if (variant_ == MacroVariant::kFrame) {
    for (const Token& t : kFrameOrder) ReplaceAll(text, t.name, folders_.*t.value, isLead_);
  } else {
    for (const Token& t : kEngineOrder) ReplaceAll(text, t.name, folders_.*t.value, isLead_);
  }
}

// A variable's value comes from the target machine and may hold anything,
// another variable's name included: all variables are replaced in one pass
// over the text, so a value is never searched again. Where two names match
// at the same place the one earlier in the table wins.
void MacroExpander::ReplaceVariables(std::string& text) const {
  const std::vector<ScriptVariable>& variables = variables_.entries();
  std::string out;
  size_t last = 0, at = 0;
  bool replaced = false;
  while (at < text.size()) {
    const ScriptVariable* match = nullptr;
    size_t matchAt = std::string::npos;
    for (const ScriptVariable& v : variables) {
      if (v.name.empty()) continue;
      size_t found = FindPart(text, v.name, at, isLead_);
      if (found < matchAt) {
        matchAt = found;
        match = &v;
      }
    }
    if (!match) break;
    out.append(text, last, matchAt - last);
    out.append(match->value);
    at = last = matchAt + match->name.size();
    replaced = true;
  }
  if (!replaced) return;
  out.append(text, last, std::string::npos);
  text = std::move(out);
}

// Paths the script wrote out with the default folder follow the folder the
// user chose. The default folder's trailing backslash is not part of the
// match, so "<default>\bin" becomes "<chosen>\\bin": the clean-up has
// already run. Only whole folder names are moved (the default C:\App does
// not touch C:\Apple), and text that already names the chosen folder is left
// alone: a chosen folder that begins with the default one would otherwise
// be moved into itself on every expansion of <InstallDir>. A default folder
// that is a drive root would move every path of that drive, Windows and
// system folders included, so it is not relocated.
void MacroExpander::RelocateDefaultFolder(std::string& text) const {
  const std::string& chosen = folders_.installDir;
  const std::string& original = folders_.defaultInstallDir;
  if (original == chosen || chosen == "\\" || chosen.empty() || original.size() < 2) return;
  const std::string_view stem(original.data(), original.size() - 1);
  if (stem.back() == ':' || stem.back() == '\\') return;
  std::string_view chosenStem(chosen);
  if (!chosenStem.empty() && chosenStem.back() == '\\') chosenStem.remove_suffix(1);

  std::string out;
  size_t last = 0;
  bool moved = false;
  size_t pos = FindPart(text, stem, 0, isLead_);
  while (pos != std::string::npos) {
    size_t next = pos + stem.size();
    bool alreadyChosen = !chosenStem.empty() && chosenStem.size() >= stem.size() &&
                         StartsWithAt(text, pos, chosenStem) &&
                         EndsFolderName(text, pos + chosenStem.size());
    if (alreadyChosen) {
      next = pos + chosenStem.size();
    } else if (EndsFolderName(text, next)) {
      out.append(text, last, pos - last);
      out.append(chosen);
      last = next;
      moved = true;
    }
    pos = FindPart(text, stem, next, isLead_);
  }
  if (!moved) return;
  out.append(text, last, std::string::npos);
  text = std::move(out);
}

}  // namespace engine
