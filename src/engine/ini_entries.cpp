/*
 * Declares INI files in an IniFileTable and then writes the entries that belong to them.
 * WriteIniEntries registers every INIINFO declaration before reading any INIDATA entry, so each
 * entry can find its file through FileFor. SplitIniPath then splits the entry's tree path into a
 * section and a key. Register decides once, at declaration, whether the file is logged whole.
 * WriteIniEntry uses the slot's existed flag to log single INIVAL keys only in files that were
 * already there.
 */
#include "engine/ini_entries.h"

#include "engine/action_support.h"
#include "engine/text_replace.h"

namespace engine {
namespace {

constexpr const char* kIniPrefix = "INI Files\\";

}  // namespace

std::string IniFileTable::Register(ActionContext& ctx, const std::string& treePath,
                                   const std::string& folder) {
  std::string name = treePath;
  // One trailing backslash is dropped before the prefix goes, so "INI Files\a.ini\" gives "a.ini".
  // ReplaceAll removes every occurrence of the prefix, not only a leading one.
  if (!name.empty() && name.back() == '\\') name.pop_back();
  ReplaceAll(name, kIniPrefix, "");
  // "INI Files" alone names no file, yet would occur in every entry's path.
  if (name.empty() || name + "\\" == kIniPrefix) {
    Log(ctx.log, "INI file \"" + treePath + "\" has no name; skipped");
    return {};
  }
  // Exact, case-sensitive match on the name: a repeat gets the first path back even when its
  // folder differs, and nothing is logged again.
  for (const Slot& slot : files_) {
    if (slot.name == name) return slot.path;  // the first folder stays in force
  }
  if (files_.size() >= kSlots) {
    Log(ctx.log, "INI file " + name + " refused: all " + std::to_string(kSlots) +
                     " INI file slots are taken");
    return {};
  }
  // The folder and the name are expanded together, so macros in either are resolved.
  std::string path = ctx.Expand(folder + "\\" + name);
  // Taken before anything is written to the file; this is what ExistedBefore reports later.
  const bool existed = ctx.platform.files.Exists(path);
  files_.push_back({name, path, existed});
  // A file the last installation of this product made is still ours.
  if (!existed || (ctx.installedBefore && ctx.installedBefore(path)))
    ctx.uninstall.LogUninstall("FILE", path);
  return path;
}

std::string IniFileTable::FileFor(const std::string& treePath) const {
  // Searched from the newest slot. A path such as "INI Files\ba.ini\S\K" contains both "a.ini" and
  // "ba.ini", so whichever of the two was declared last is returned.
  for (auto it = files_.rbegin(); it != files_.rend(); ++it) {
    if (Contains(treePath, it->name)) return it->path;
  }
  return {};
}

bool IniFileTable::ExistedBefore(const std::string& path) const {
  // The first slot with that exact path decides; a path that was never declared gives false.
  for (const Slot& slot : files_)
    if (slot.path == path) return slot.existed;
  return false;
}

std::string IniValueRecord(const std::string& file, const std::string& section,
                           const std::string& key) {
  return file + "\t" + section + "\t" + key;
}

void SplitIniPath(const std::string& treePath, std::string* section, std::string* key) {
  section->clear();
  key->clear();
  // For "INI Files\a.ini\Sec\Key\" the second backslash follows "a.ini", leaving rest "Sec\Key\".
  // That gives section "Sec" and key "Key". With no third backslash, all of rest is the section
  // and the key stays empty. A key such as "A\B" keeps its inner backslashes.
  size_t first = treePath.find('\\');
  if (first == std::string::npos) return;
  size_t second = treePath.find('\\', first + 1);
  if (second == std::string::npos) return;
  std::string rest = treePath.substr(second + 1);
  size_t third = rest.find('\\');
  if (third == std::string::npos) {
    *section = rest;
    return;
  }
  *section = rest.substr(0, third);
  *key = rest.substr(third + 1);
  if (!key->empty() && key->back() == '\\') key->pop_back();
}

bool WriteIniEntry(ActionContext& ctx, const IniFileTable& table, const std::string& treePath,
                   const std::string& value) {
  const std::string file = table.FileFor(treePath);
  if (file.empty()) {
    Log(ctx.log, "INI entry " + treePath + " names no declared INI file; skipped");
    return false;
  }
  std::string section, key;
  SplitIniPath(treePath, &section, &key);
  // An empty key would write a nameless line; a missing one would delete
  // the whole section.
  if (section.empty() || key.empty()) {
    Log(ctx.log, "INI entry " + treePath + " has no section or key; skipped");
    return false;
  }
  const std::string text = ctx.Expand(value);
  // A key of a file that was there before is logged only when this entry
  // adds it: the removal must not take a value the user had.
  bool added = false;
  if (table.ExistedBefore(file)) {
    // Only whether the key is present matters, so a 4-byte buffer is enough. When the key is
    // missing the default is copied back and compares equal.
    char probe[4];
    const char* kAbsent = "\x01";
    ctx.platform.profile.GetString(section.c_str(), key.c_str(), kAbsent, probe, sizeof probe,
                                   file);
    added = std::string(probe) == kAbsent;
  }
  if (!ctx.platform.profile.WriteString(section.c_str(), key.c_str(), text.c_str(), file)) {
    Log(ctx.log, "INI entry " + treePath + " could not be written to " + file);
    return false;
  }
  // Logged only after a successful write. A file the installation made logs no keys, since the
  // whole file is already logged.
  if (added) ctx.uninstall.LogUninstall("INIVAL", IniValueRecord(file, section, key));
  return true;
}

int WriteIniEntries(ActionContext& ctx) {
  IniFileTable table;
  // All files are registered before the first entry is written; an entry whose file was refused or
  // not declared is skipped by WriteIniEntry.
  const int files = ReadEntryCount(ctx, "INIINFO", 100);
  for (int i = 0; i < files; ++i) {
    const std::string n = std::to_string(i);
    table.Register(ctx, ctx.Read("INIINFO", "A" + n), ctx.Read("INIINFO", "C" + n));
  }
  const int entries = ReadEntryCount(ctx, "INIDATA", 100);
  for (int i = 0; i < entries; ++i) {
    const std::string n = std::to_string(i);
    WriteIniEntry(ctx, table, ctx.Read("INIDATA", "A" + n), ctx.Read("INIDATA", "C" + n));
  }
  return 1;
}

}  // namespace engine
