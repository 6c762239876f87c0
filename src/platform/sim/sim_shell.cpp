#include "platform/sim/sim_shell.h"

namespace platform::sim {

bool SimShell::SpecialFolder(int csidl, std::string* path) const {
  auto it = config_.shellFolders.find(csidl);
  if (it == config_.shellFolders.end() || it->second.empty()) return false;
  *path = it->second;
  return true;
}

}  // namespace platform::sim
