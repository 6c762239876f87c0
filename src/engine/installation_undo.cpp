/*
 * Undoes uninstall-log entries in a fixed order of kinds. The order is: the product's own
 * uninstaller, services, files and shortcuts, INI values, appended variable parts, registry
 * values, whole key trees, empty keys deepest first, the whole install folder when REMOVEALL is
 * "Yes", and last the folders deepest first. The Undo class handles one entry at a time. It checks
 * paths and keys against the RemovalScope and counts undone, refused and failed entries in a
 * shared report; a target that is already gone counts as nothing. Files that cannot be deleted are
 * queued for deletion at the next start through the Session Manager's pending-rename value.
 */
#include "engine/installation_undo.h"

#include <algorithm>
#include <cctype>

#include "platform/windows_text.h"

namespace engine {
namespace {

using platform::RegRoot;

// Ends with a backslash so the product code can be appended as the subkey name.
constexpr const char kUninstallKey[] = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\";
constexpr const char kSessionManager[] = "SYSTEM\\CurrentControlSet\\Control\\Session Manager";
constexpr const char kPendingOperations[] = "PendingFileRenameOperations";
// Counted per Undo, so per UndoEntries call; past the limit, a locked file counts as a failure.
constexpr int kRestartLimit = 1000;  // files scheduled by one removal

// Variables the system itself needs: a log line naming one is refused,
// since an installation only logs the variables it created. A user's PATH
// is often made by an installation and is not among them.
constexpr const char* kSystemVariables[] = {"PATH",
                                            "PATHEXT",
                                            "COMSPEC",
                                            "WINDIR",
                                            "SYSTEMROOT",
                                            "OS",
                                            "TEMP",
                                            "TMP",
                                            "PROCESSOR_ARCHITECTURE",
                                            "NUMBER_OF_PROCESSORS",
                                            "PSMODULEPATH"};
constexpr const char* kUserVariables[] = {"TEMP", "TMP", "USERPROFILE", "APPDATA"};

// Byte-wise comparison that ignores case through toupper. The cast to unsigned char keeps bytes
// above 127 from reaching toupper as negative values.
bool SameText(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::toupper(static_cast<unsigned char>(a[i])) !=
        std::toupper(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

bool SystemVariable(RegRoot root, const std::string& key, const std::string& name) {
  // Each list applies only under its own key: PATH under the user's Environment key is not
  // protected, since it is not in kUserVariables.
  if (root == RegRoot::kCurrentUser && SameText(key, "Environment")) {
    for (const char* variable : kUserVariables)
      if (SameText(name, variable)) return true;
  }
  if (root == RegRoot::kLocalMachine &&
      SameText(key, "SYSTEM\\CurrentControlSet\\Control\\Session Manager\\Environment")) {
    for (const char* variable : kSystemVariables)
      if (SameText(name, variable)) return true;
  }
  return false;
}

// Counts backslashes: "C:\A\B" has depth 2 and sorts before "C:\A" with depth 1.
size_t Depth(const std::string& path) {
  return static_cast<size_t>(std::count(path.begin(), path.end(), '\\'));
}

// Any "://" counts, whatever the scheme.
bool WebAddress(const std::string& text) {
  return text.find("://") != std::string::npos;
}

// "HKEY_LOCAL_MACHINE\SOFTWARE\Maker" -> root and "SOFTWARE\Maker".
bool SplitKeyPath(const std::string& text, RegRoot* root, std::string* key) {
  // With no backslash, the whole text must be a root and the key is empty; every trailing
  // backslash of the key is dropped.
  const size_t slash = text.find('\\');
  if (!platform::ParseRegRoot(text.substr(0, slash), root)) return false;
  *key = slash == std::string::npos ? "" : text.substr(slash + 1);
  while (!key->empty() && key->back() == '\\') key->pop_back();
  return true;
}

class Undo {
 public:
  Undo(platform::Platform& platform, const RemovalScope& scope, const Logger& log)
      : p_(platform), scope_(scope), log_(log) {}

  UndoReport report;

  // An empty reason from the scope means allowed; any other reason counts the entry as refused.
  bool AllowedPath(const char* kind, const std::string& path) {
    const std::string why = scope_.RefusePath(path);
    if (why.empty()) return true;
    Refused(kind, path, why);
    return false;
  }

  void Refused(const char* kind, const std::string& value, const std::string& why) {
    ++report.refused;
    Log(log_, std::string("refused ") + kind + "=" + value + ": " + why);
  }

  void Failed(const std::string& what) {
    ++report.failed;
    Log(log_, what);
  }

  void RunExternal(const std::string& name, const std::string& commandLine,
                   const std::string& uninstallFolder) {
    // An empty name is quietly nothing to do; a web address is logged but counts as neither
    // refused nor failed.
    if (name.empty() || WebAddress(name)) {
      if (!name.empty()) Log(log_, "external uninstaller is a web address, not run: " + name);
      return;
    }
    // Only a bare file name is run, and only from inside the uninstall folder. Any separator, a
    // drive colon, "." or ".." is refused.
    if (name.find_first_of("\\/:") != std::string::npos || name == "." || name == "..") {
      Refused("RUN3RD", name, "not a file name");
      return;
    }
    const std::string program = platform::WithBackslash(uninstallFolder) + name;
    if (!p_.files.Exists(program)) {
      Failed("external uninstaller missing: " + program);
      return;
    }
    // The program is quoted so that spaces in the folder survive; the logged command line follows
    // as it stands.
    std::string line = "\"" + program + "\"";
    if (!commandLine.empty()) line += " " + commandLine;
    auto handle = p_.process.Start(line, uninstallFolder, platform::kShowNormal);
    if (!handle) {
      Failed("external uninstaller could not start: " + line);
      return;
    }
    // Every exit status counts as undone; the status is only logged.
    const uint32_t status = p_.process.WaitPumping(*handle);
    Log(log_, "external uninstaller ended with " + std::to_string(status) + ": " + line);
    ++report.undone;
  }

  void RemoveService(const std::string& name) {
    if (name.empty() || name.find_first_of("\\/") != std::string::npos) {
      Refused("NTSERVICE", name, "not a service name");
      return;
    }
    if (!p_.services.Open()) {
      Failed("service manager not available; service " + name + " kept");
      return;
    }
    // Zero means removed; 1060, which the code treats as already gone, counts as nothing, and any
    // other code is a failure.
    const long rc = p_.services.Remove(name);
    if (rc == 0)
      ++report.undone;
    else if (rc != 1060)  // gone already
      Failed("service " + name + " could not be removed (" + std::to_string(rc) + ")");
  }

  void RemoveFile(const char* kind, const std::string& path) {
    if (!AllowedPath(kind, path)) return;
    platform::Files& files = p_.files;
    const uint32_t attributes = files.GetAttributes(path);
    // A missing file is nothing to undo and is not counted.
    if (attributes == platform::kInvalidAttributes) return;  // gone already
    if (attributes & platform::kAttrDirectory) {
      Refused(kind, path, "a folder stands there");
      return;
    }
    // Read-only, hidden or system attributes are cleared first, since a read-only file cannot be
    // deleted.
    if (attributes & (platform::kAttrReadOnly | platform::kAttrHidden | platform::kAttrSystem))
      files.SetAttributes(path, platform::kAttrNormal);
    if (files.RemoveFile(path)) {
      ++report.undone;
      return;
    }
    // In use: the system deletes it when it next starts.
    if (scheduled_ < kRestartLimit && ScheduleDeleteAtRestart(p_.registry, path)) {
      ++scheduled_;
      report.restartNeeded = true;
      Log(log_, "in use, deleted at the next start: " + path);
      return;
    }
    Failed("cannot delete " + path);
  }

  void RemoveIniValue(const std::string& value) {
    // "C:\a.ini<TAB>Sec<TAB>Key" gives file "C:\a.ini", section "Sec" and key "Key". Only the
    // first two tabs split, so any further tab stays in the key.
    const size_t first = value.find('\t');
    const size_t second = first == std::string::npos ? first : value.find('\t', first + 1);
    if (second == std::string::npos) {
      Refused("INIVAL", value, "not file, section and key");
      return;
    }
    const std::string file = value.substr(0, first);
    const std::string section = value.substr(first + 1, second - first - 1);
    const std::string key = value.substr(second + 1);
    if (section.empty() || key.empty()) {
      Refused("INIVAL", value, "no section or key");
      return;
    }
    // A file outside the scope is refused; a missing file is skipped without counting.
    if (!AllowedPath("INIVAL", file) || !p_.files.Exists(file)) return;
    // A null value asks the profile writer to drop the key from the section.
    if (p_.profile.WriteString(section.c_str(), key.c_str(), nullptr, file))
      ++report.undone;
    else
      Failed("cannot remove " + key + " from [" + section + "] of " + file);
  }

  void RemoveAppended(const std::string& value) {
    const size_t tab = value.find('\t');
    RegRoot root;
    std::string path;
    // The text before the tab is a root, a key and the variable name as the last component; after
    // the tab comes the appended part. An empty part, or a path with no name component, is
    // refused.
    if (tab == std::string::npos || tab + 1 >= value.size() ||
        !SplitKeyPath(value.substr(0, tab), &root, &path) ||
        path.rfind('\\') == std::string::npos) {
      Refused("ENVAPPEND", value, "not a variable and a part");
      return;
    }
    const std::string key = path.substr(0, path.rfind('\\'));
    const std::string name = path.substr(path.rfind('\\') + 1);
    const std::string part = value.substr(tab + 1);
    platform::RegValue current;
    // A missing variable is nothing to undo.
    if (p_.registry.QueryValue(root, key, name, &current) != platform::kRegOk) return;
    std::string text(current.data.begin(), current.data.end());
    // Cut at the first zero, so the terminator and anything after it are dropped; one zero is
    // written back below, and the value type is kept as read.
    text = text.substr(0, text.find('\0'));
    // The last occurrence: the installation appended at the end, and the
    // same folder may have been in the value before.
    const size_t at = text.rfind(part);
    if (at == std::string::npos) return;  // the user took it out already
    text.erase(at, part.size());
    current.data.assign(text.begin(), text.end());
    current.data.push_back(0);
    if (p_.registry.SetValue(root, key, name, current) == platform::kRegOk)
      ++report.undone;
    else
      Failed("cannot restore the variable " + name);
  }

  void RemoveValue(const std::string& value) {
    RegRoot root;
    std::string path;
    // The path under the root must hold a backslash: "HKEY_LOCAL_MACHINE\SOFTWARE\Maker\Name"
    // gives key "SOFTWARE\Maker" and name "Name".
    const size_t slash = value.rfind('\\');
    if (!SplitKeyPath(value, &root, &path) || slash == std::string::npos ||
        path.find('\\') == std::string::npos) {
      Refused("REGVAL", value, "no key under a root");
      return;
    }
    const std::string key = path.substr(0, path.rfind('\\'));
    const std::string name = path.substr(path.rfind('\\') + 1);
    if (SystemVariable(root, key, name)) {
      Refused("REGVAL", value, "a variable of the system");
      return;
    }
    // A value that is not found counts as nothing; only other errors fail.
    const long rc = p_.registry.DeleteValue(root, key, name);
    if (rc == platform::kRegOk)
      ++report.undone;
    else if (rc != platform::kRegNotFound)
      Failed("cannot delete the value " + value);
  }

  // Deletes the key and everything under it, deepest first.
  long DeleteTree(RegRoot root, const std::string& key, int depth = 0) {
    // Deeper than 64 levels stops descending; the parent's own DeleteKey then decides whether
    // anything was left.
    if (depth > 64) return platform::kRegAccessDenied;
    std::vector<std::string> subkeys;
    p_.registry.EnumSubkeys(root, key, &subkeys);
    // The children's results are ignored; only the final DeleteKey of this key decides the
    // outcome.
    for (const std::string& sub : subkeys) DeleteTree(root, key + "\\" + sub, depth + 1);
    std::vector<std::string> values;
    p_.registry.EnumValues(root, key, &values);
    for (const std::string& v : values) p_.registry.DeleteValue(root, key, v);
    return p_.registry.DeleteKey(root, key);
  }

  void RemoveKey(const char* kind, const std::string& value, bool wholeTree) {
    RegRoot root;
    std::string key;
    if (!SplitKeyPath(value, &root, &key)) {
      Refused(kind, value, "no root key");
      return;
    }
    // The scope is told whether a whole tree would go, so it can judge the two cases apart.
    const std::string why = scope_.RefuseKey(root, key, wholeTree);
    if (!why.empty()) {
      Refused(kind, value, why);
      return;
    }
    // A missing key is nothing to undo.
    if (p_.registry.KeyExists(root, key) != platform::kRegOk) return;
    if (!wholeTree) {
      // Kept while anything else is in it: another product's, or the user's.
      std::vector<std::string> subkeys, values;
      p_.registry.EnumSubkeys(root, key, &subkeys);
      p_.registry.EnumValues(root, key, &values);
      if (!subkeys.empty() || !values.empty()) {
        Log(log_, "key kept, not empty: " + value);
        return;
      }
    }
    if ((wholeTree ? DeleteTree(root, key) : p_.registry.DeleteKey(root, key)) == platform::kRegOk)
      ++report.undone;
    else
      Failed("cannot delete the key " + value);
  }

  void RemoveFolder(const std::string& folder) {
    if (!AllowedPath("DIR", folder)) return;
    // A path that is missing or not a folder is skipped without counting.
    if (!p_.files.IsDirectory(folder)) return;
    const std::string pattern = platform::WithBackslash(folder) + "*";
    // Any entry other than "." and ".." keeps the folder.
    for (const platform::FindEntry& entry : p_.files.Find(pattern)) {
      if (entry.name != "." && entry.name != "..") {
        Log(log_, "folder kept, not empty: " + folder);
        return;
      }
    }
    if (p_.files.RemoveEmptyDirectory(folder))
      ++report.undone;
    else
      Failed("cannot remove the folder " + folder);
  }

  void RemoveWholeFolder(const std::string& folder) {
    // Refused or missing folders end here without a failure; only a failed tree removal counts.
    if (!AllowedPath("REMOVEALL", folder) || !p_.files.IsDirectory(folder)) return;
    if (p_.files.RemoveTree(folder))
      ++report.undone;
    else
      Failed("cannot remove the installation folder " + folder);
  }

 private:
  platform::Platform& p_;
  const RemovalScope& scope_;
  const Logger& log_;
  // Files queued for the next start by this Undo, checked against kRestartLimit.
  int scheduled_ = 0;
};

}  // namespace

// "C:\WINDOWS" with code "P1" gives "C:\WINDOWS\Installer\P1\"; the folder may end with a
// backslash or not.
std::string UninstallFolderOf(const std::string& windowsFolder, const std::string& productCode) {
  return platform::WithBackslash(windowsFolder) + "Installer\\" + productCode + "\\";
}

std::string UninstallKeyOf(const std::string& productCode) {
  return kUninstallKey + productCode;
}

// Accepts only what can stand as one folder name. It rejects an empty code, more than 254 bytes,
// "." or "..", control characters, the characters Windows forbids in file names, and a trailing
// dot or space.
bool PlainProductCode(const std::string& productCode) {
  if (productCode.empty() || productCode.size() > 254 || productCode == "." || productCode == "..")
    return false;
  for (char c : productCode)
    if (static_cast<unsigned char>(c) < 0x20 ||
        std::string_view("\\/:*?\"<>|").find(c) != std::string_view::npos)
      return false;
  return productCode.back() != '.' && productCode.back() != ' ';
}

bool ScheduleDeleteAtRestart(platform::Registry& registry, const std::string& path) {
  // REG_MULTI_SZ pairs of (source, target); an empty target deletes.
  platform::RegValue value;
  // A missing value, or one of another type, starts a fresh empty list; otherwise the pairs
  // already queued are kept.
  if (registry.QueryValue(RegRoot::kLocalMachine, kSessionManager, kPendingOperations, &value) !=
          platform::kRegOk ||
      value.type != platform::kRegMultiSz)
    value = {platform::kRegMultiSz, {}};
  // Drop the list's closing zero(s), then append the pair and close it.
  while (!value.data.empty() && value.data.back() == 0) value.data.pop_back();
  // After the stripping, one zero is put back to end the last string already there.
  if (!value.data.empty()) value.data.push_back(0);
  const std::string source = "\\??\\" + path;
  value.data.insert(value.data.end(), source.begin(), source.end());
  value.data.push_back(0);
  value.data.push_back(0);  // the empty target
  value.data.push_back(0);  // the end of the list
  // Created first so the value can be set even on a machine where the key is missing.
  if (registry.CreateKey(RegRoot::kLocalMachine, kSessionManager) != platform::kRegOk) return false;
  return registry.SetValue(RegRoot::kLocalMachine, kSessionManager, kPendingOperations, value) ==
         platform::kRegOk;
}

UndoReport UndoEntries(platform::Platform& platform, const std::vector<UninstallEntry>& entries,
                       const RemovalScope& scope, const std::string& uninstallFolder,
                       std::string installFolder, const Logger& log) {
  Undo undo(platform, scope, log);
  // Runs the action for each entry of one kind, from the newest entry back.
  auto each = [&](UninstallKind kind, auto&& action) {
    // Newest first: what was made last may depend on what was made before.
    for (auto it = entries.rbegin(); it != entries.rend(); ++it)
      if (it->kind == kind) action(it->value);
  };

  // The product's own uninstaller first, while its files are all there.
  for (size_t i = 0; i < entries.size(); ++i) {
    // A RUN3RD entry takes the next entry's value as its command line only when that next entry is
    // RUN3RDCMD; runs follow log order, not newest first.
    if (entries[i].kind != UninstallKind::kRun3rd) continue;
    const bool hasCommand =
        i + 1 < entries.size() && entries[i + 1].kind == UninstallKind::kRun3rdCmd;
    undo.RunExternal(entries[i].value, hasCommand ? entries[i + 1].value : "", uninstallFolder);
  }
  each(UninstallKind::kNtService, [&](const std::string& v) { undo.RemoveService(v); });
  // Files and shortcuts share one newest-first pass, so their order relative to each other is
  // kept.
  for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
    if (it->kind == UninstallKind::kFile) undo.RemoveFile("FILE", it->value);
    if (it->kind == UninstallKind::kShortcut) undo.RemoveFile("SHORTCUT", it->value);
  }
  each(UninstallKind::kIniVal, [&](const std::string& v) { undo.RemoveIniValue(v); });
  each(UninstallKind::kEnvAppend, [&](const std::string& v) { undo.RemoveAppended(v); });
  each(UninstallKind::kRegVal, [&](const std::string& v) { undo.RemoveValue(v); });
  each(UninstallKind::kRemKey, [&](const std::string& v) { undo.RemoveKey("REMKEY", v, true); });

  // Collected in log order; stable_sort below keeps that order among paths of equal depth.
  std::vector<std::string> keys, folders;
  for (const UninstallEntry& e : entries) {
    if (e.kind == UninstallKind::kRegKey) keys.push_back(e.value);
    if (e.kind == UninstallKind::kDir) folders.push_back(e.value);
  }
  // Deepest first, so a parent is empty once its children are gone.
  auto deeper = [](const std::string& a, const std::string& b) { return Depth(a) > Depth(b); };
  std::stable_sort(keys.begin(), keys.end(), deeper);
  // Not whole trees: a key that still holds anything is kept and logged.
  for (const std::string& key : keys) undo.RemoveKey("REGKEY", key, false);

  bool removeAll = false;
  // Any REMOVEALL entry whose value is exactly "Yes" is enough.
  for (const UninstallEntry& e : entries)
    removeAll = removeAll || (e.kind == UninstallKind::kRemoveAll && e.value == "Yes");
  // Without a given folder, the first DIR entry in log order stands for the installation folder.
  if (installFolder.empty() && !folders.empty()) installFolder = folders.front();
  // The whole folder goes before the single DIR entries, which then find it gone and count
  // nothing.
  if (removeAll && !installFolder.empty()) undo.RemoveWholeFolder(installFolder);

  std::stable_sort(folders.begin(), folders.end(), [](const std::string& a, const std::string& b) {
    // The backslash is added before counting, so "C:\A" and "C:\A\" sort as the same depth.
    return Depth(platform::WithBackslash(a)) > Depth(platform::WithBackslash(b));
  });
  for (const std::string& folder : folders) undo.RemoveFolder(folder);
  return undo.report;
}

}  // namespace engine
