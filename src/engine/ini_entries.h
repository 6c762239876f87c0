// INI files the script declares (INIINFO) and the entries written into them
// (INIDATA). A file the installation makes is logged once, so the
// uninstaller removes it whole; in a file that was there before (win.ini)
// only the keys the installation added are logged, one "INIVAL" line each.
#pragma once

#include <string>
#include <vector>

#include "engine/action_context.h"

namespace engine {

// The engine's table of declared INI files: 50 slots of (name, path).
class IniFileTable {
 public:
  static constexpr size_t kSlots = 50;

  // "INI Files\<name>" in `folder`. A name declared before keeps its first
  // path and is not logged again; a new name beyond the last slot is
  // refused with a log line. Returns the path in force for the name, or
  // empty when refused.
  std::string Register(ActionContext& ctx, const std::string& treePath, const std::string& folder);

  // The path of the last declared file whose name occurs anywhere in the
  // tree path (case-sensitive); empty when none does.
  std::string FileFor(const std::string& treePath) const;

  // The declared file at `path` existed before the installation declared it.
  bool ExistedBefore(const std::string& path) const;

  size_t size() const { return files_.size(); }
  void Clear() { files_.clear(); }

 private:
  struct Slot {
    std::string name;
    std::string path;
    bool existed = false;
  };
  std::vector<Slot> files_;
};

// "INI Files\a.ini\Section\Key\" -> ("Section", "Key"): the first two
// components dropped, then the section up to the next backslash, the rest
// the key with one trailing backslash dropped.
void SplitIniPath(const std::string& treePath, std::string* section, std::string* key);

// The value of an "INIVAL" line: file, section and key split by tabs, which
// none of them holds.
std::string IniValueRecord(const std::string& file, const std::string& section,
                           const std::string& key);

// Writes one INIDATA entry; false (with a log line) when nothing was
// written.
bool WriteIniEntry(ActionContext& ctx, const IniFileTable& table, const std::string& treePath,
                   const std::string& value);

// The phase. Returns 1.
int WriteIniEntries(ActionContext& ctx);

}  // namespace engine
