#include "platform/sim/sim_shell.h"

namespace platform::sim {

bool SimShell::SpecialFolder(int csidl, std::string* path) const {
  auto it = config_.shellFolders.find(csidl);
  if (it == config_.shellFolders.end() || it->second.empty()) return false;
  *path = it->second;
  return true;
}

bool SimShell::CreateShellLink(const std::string&, const ShellLinkData&) {
  return false;
}

bool SimShell::CreateInternetShortcut(const std::string&, const std::string&) {
  return false;
}

bool SimShell::Execute(const std::string& verb, const std::string& file,
                       const std::string& parameters, const std::string& folder, int show) {
  // Documents and folders open only when they exist, as the shell requires.
  if (!files_.Exists(file)) return false;
  process_.RecordShellExecute(verb, file, parameters, folder, show);
  return true;
}

bool SimShell::RegisterFontResource(const std::string& fontPath) {
  if (!files_.Exists(fontPath) || files_.IsDirectory(fontPath)) return false;
  process_.RecordEvent("font\tadd=" + fontPath);
  return true;
}

void SimShell::NotifyFontChange() {
  process_.RecordEvent("font\tchanged");
}

}  // namespace platform::sim
