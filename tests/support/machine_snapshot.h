// A sim machine's state to compare before and after a run: every file of
// its drives with its contents, every folder, and every line of its
// registry with the key it stands under.
#pragma once

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "support/host_files.h"

namespace testsupport {

struct MachineState {
  std::map<std::string, std::string> files;
  std::set<std::string> registry;
};

// `machine` is the machine folder (with drives/ and registry.reg).
inline MachineState SnapshotMachine(const std::filesystem::path& machine) {
  namespace fs = std::filesystem;
  MachineState state;
  for (const auto& entry : fs::recursive_directory_iterator(machine / "drives")) {
    const std::string name = fs::relative(entry.path(), machine).string();
    state.files[name] = entry.is_directory() ? "<folder>" : ReadFile(entry.path());
  }
  std::string key;
  const std::string text = ReadFile(machine / "registry.reg");
  for (size_t at = 0; at < text.size();) {
    size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(at, end - at);
    at = end + 1;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) continue;
    if (line.front() == '[') key = line;
    state.registry.insert(line.front() == '[' ? line : key + " " + line);
  }
  return state;
}

// "+ NAME" for what `after` has and `before` has not, "- NAME" the other
// way round, "~ NAME" for a file whose contents changed.
inline std::vector<std::string> MachineDifferences(const MachineState& before,
                                                   const MachineState& after) {
  std::vector<std::string> out;
  for (const auto& [name, content] : after.files) {
    auto it = before.files.find(name);
    if (it == before.files.end())
      out.push_back("+ " + name);
    else if (it->second != content)
      out.push_back("~ " + name);
  }
  for (const auto& [name, content] : before.files)
    if (!after.files.count(name)) out.push_back("- " + name);
  for (const std::string& line : after.registry)
    if (!before.registry.count(line)) out.push_back("+ " + line);
  for (const std::string& line : before.registry)
    if (!after.registry.count(line)) out.push_back("- " + line);
  return out;
}

}  // namespace testsupport
