#include "app/install_mode.h"

#include "platform/windows_text.h"

namespace app {

namespace {

using platform::RegRoot;

constexpr uint32_t kModeValueSize = 100;
const char kUninstallKey[] = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\";
const char kPreviousNotFound[] = "Sorry, previous version not found. Installation aborted.";

// A folder value as the setup's 255-byte read gets it: a longer value fails
// that read, so it counts as absent rather than as a cut path.
std::string ReadFolderValue(RunContext& run, RegRoot root, const std::string& key,
                            const std::string& name) {
  std::string value = run.platform.registry.GetString(root, key, name);
  if (value.size() > engine::kMaxValueLength) {
    run.LogEvent(name + " of " + key + " is longer than " +
                 std::to_string(engine::kMaxValueLength) + " bytes: not used");
    return {};
  }
  return value;
}

void InstallInto(RunContext& run, const std::string& folder) {
  run.folders.installDir = platform::WithBackslash(folder);
  run.LogEvent("previous version in " + run.folders.installDir);
}

// The maintenance program removes the registered previous version on its
// own; the setup does not wait for it.
void RemovePreviousVersion(RunContext& run) {
  const std::string program = run.ExpandMacros("<WindowsFolder>\\qnexec.exe");
  const std::string parameters = run.ExpandMacros(" \"/S\" <ProductCode>");
  const std::string key = run.ExpandMacros(std::string(kUninstallKey) + "<ProductCode>");
  if (run.platform.registry.GetString(RegRoot::kLocalMachine, key, "DisplayName").empty()) return;
  if (!run.platform.shell.Execute("", program, parameters, "", platform::kSwShowDefault))
    run.LogEvent("the previous version's removal did not start: " + program);
}

int UsePreviousFolder(RunContext& run) {
  const std::string path = ReadFolderValue(
      run, RegRoot::kLocalMachine, kUninstallKey + run.folders.productCode, "LastInstallationPath");
  if (path.empty()) {
    run.platform.ui.ShowMessageBox(kPreviousNotFound, "", platform::kMbOk);
    return 0;
  }
  InstallInto(run, path);
  return 1;
}

// ROOT\KEY\VALUE; only the machine's and the user's roots are read, and a
// value that is not there leaves the default folder.
void UseRegisteredFolder(RunContext& run, const std::string& location) {
  const size_t last = location.rfind('\\');
  if (last == std::string::npos) {
    run.LogEvent("APPINFO a28=" + location + " names no registry value: the default folder stays");
    return;
  }
  const std::string keyPart = location.substr(0, last), valueName = location.substr(last + 1);
  const size_t first = keyPart.find('\\');
  const std::string rootName = keyPart.substr(0, first);
  const std::string keyPath = first == std::string::npos ? "" : keyPart.substr(first + 1);
  RegRoot root;
  if (rootName == "HKEY_LOCAL_MACHINE") {
    root = RegRoot::kLocalMachine;
  } else if (rootName == "HKEY_CURRENT_USER") {
    root = RegRoot::kCurrentUser;
  } else {
    run.LogEvent("APPINFO a28 under " + rootName + " is not read: the default folder stays");
    return;
  }
  const std::string folder = ReadFolderValue(run, root, keyPath, valueName);
  if (!folder.empty()) InstallInto(run, folder);
}

}  // namespace

int HandleInstallMode(RunContext& run) {
  auto read = [&run](const char* key) {
    return run.platform.profile.Read(run.state.scriptFile, "APPINFO", key, kModeValueSize);
  };
  const std::string mode = read("a26");
  if (mode == "New Installation") {
    if (read("a29") == "Yes") RemovePreviousVersion(run);
    return 1;
  }
  if (mode == "Upgrade") {
    if (read("a27") == "Auto-Detect") return UsePreviousFolder(run);
    UseRegisteredFolder(run, read("a28"));
  }
  return 1;
}

}  // namespace app
