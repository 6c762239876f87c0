#include "app/maintenance_run.h"

#include <cctype>

#include "engine/installation_undo.h"
#include "engine/product_removal.h"
#include "platform/windows_text.h"

namespace app {
namespace {

using platform::RegRoot;

constexpr int kBadCommandLine = 1639;
constexpr const char kProgramName[] = "qnexec.exe";

std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

std::string NameOf(const std::string& path) {
  const size_t slash = path.find_last_of("\\/");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string DisplayNameOf(platform::Platform& p, const std::string& code) {
  const std::string shown =
      p.registry.GetString(RegRoot::kLocalMachine, engine::UninstallKeyOf(code), "DisplayName");
  return shown.empty() ? code : shown;
}

int Remove(platform::Platform& p, const MaintenanceCommand& command, const engine::Logger& log,
           bool confirm, bool showResult) {
  const std::string name = DisplayNameOf(p, command.productCode);
  if (!engine::ProductRegistered(p, command.productCode)) {
    engine::Log(log, "removal: " + command.productCode + " is not installed");
    if (showResult)
      p.ui.ShowMessageBox(name + " is not installed on this computer.", name,
                          platform::kMbOk | platform::kMbIconError);
    return engine::kRemovalFailed;
  }
  if (confirm &&
      p.ui.ShowMessageBox(
          "Do you want to remove " + name + " and all of its components from your computer?", name,
          platform::kMbYesNo | platform::kMbIconQuestion) != platform::kIdYes) {
    engine::Log(log, "removal of " + command.productCode + " cancelled");
    return engine::kRemovalCancelled;
  }
  const engine::RemovalOutcome outcome = engine::RemoveProduct(p, command.productCode, log);
  if (showResult) {
    switch (outcome.status) {
      case engine::kRemovalDone:
        p.ui.ShowMessageBox(name + " was removed from your computer.", name,
                            platform::kMbOk | platform::kMbIconInformation);
        break;
      case engine::kRemovalRestartNeeded:
        p.ui.ShowMessageBox(name +
                                " was removed. Some of its files are in use and are deleted "
                                "when Windows restarts.",
                            name, platform::kMbOk | platform::kMbIconInformation);
        break;
      default:
        p.ui.ShowMessageBox(name +
                                " could not be removed completely. Close its programs and try "
                                "again from the list of installed programs.",
                            name, platform::kMbOk | platform::kMbIconError);
    }
  }
  return outcome.status;
}

// The setup the product was installed from, when it is still there.
std::string RepairSetupOf(platform::Platform& p, const std::string& code) {
  const std::string source =
      p.registry.GetString(RegRoot::kLocalMachine, engine::UninstallKeyOf(code), "InstallSource");
  if (source.empty()) return {};
  const std::string setup = platform::WithBackslash(source) + "setup.exe";
  return p.files.Exists(setup) ? setup : std::string();
}

int Modify(platform::Platform& p, const MaintenanceCommand& command, const engine::Logger& log) {
  const std::string name = DisplayNameOf(p, command.productCode);
  const std::string setup = RepairSetupOf(p, command.productCode);
  if (setup.empty()) return Remove(p, command, log, true, true);
  const int answer =
      p.ui.ShowMessageBox("Yes: remove " + name + " from your computer.\r\nNo: repair " + name +
                              " by running its setup again.\r\nCancel: leave it as it is.",
                          name, platform::kMbYesNoCancel | platform::kMbIconQuestion);
  if (answer == platform::kIdYes) return Remove(p, command, log, false, true);
  if (answer != platform::kIdNo) return engine::kRemovalCancelled;
  const std::string folder = setup.substr(0, setup.rfind('\\') + 1);
  auto handle = p.process.Start("\"" + setup + "\"", folder, platform::kShowNormal);
  if (!handle) {
    engine::Log(log, "repair: cannot start " + setup);
    return engine::kRemovalFailed;
  }
  return static_cast<int>(p.process.WaitPumping(*handle));
}

// The program a bare name stands for, as the shell finds it.
std::string FindProgram(platform::Platform& p, const std::string& program) {
  if (program.find('\\') != std::string::npos || program.find(':') != std::string::npos)
    return program;
  std::vector<std::string> folders = {p.system.WindowsDirectory(), p.system.SystemDirectory()};
  const std::string path = p.system.GetEnvironment("PATH").value_or("");
  for (size_t at = 0; at <= path.size();) {
    size_t end = path.find(';', at);
    if (end == std::string::npos) end = path.size();
    if (end > at) folders.push_back(path.substr(at, end - at));
    at = end + 1;
  }
  const bool hasExtension = NameOf(program).find('.') != std::string::npos;
  for (const std::string& folder : folders) {
    const std::string candidate =
        platform::WithBackslash(folder) + program + (hasExtension ? "" : ".exe");
    if (p.files.Exists(candidate) && !p.files.IsDirectory(candidate)) return candidate;
  }
  return {};
}

}  // namespace

bool IsMaintenanceProgram(const std::string& path) {
  return Lower(NameOf(path)) == kProgramName;
}

int RunMaintenance(platform::Platform& platform, const MaintenanceCommand& command,
                   const engine::Logger& log) {
  switch (command.mode) {
    case MaintenanceMode::kSilentRemove:
      return Remove(platform, command, log, false, false);
    case MaintenanceMode::kRemove:
      return Remove(platform, command, log, true, true);
    case MaintenanceMode::kModify:
      return Modify(platform, command, log);
  }
  return engine::kRemovalFailed;
}

int RunCommandLine(platform::Platform& platform, const std::string& commandLine,
                   const engine::Logger& log) {
  std::string program, arguments;
  SplitCommandLine(commandLine, &program, &arguments);
  const std::string found = FindProgram(platform, program);
  if (found.empty()) {
    engine::Log(log, "cannot find the program " + program);
    return engine::kRemovalFailed;
  }
  if (IsMaintenanceProgram(found)) {
    MaintenanceCommand command;
    std::string error;
    if (!ParseMaintenanceCommand(arguments, &command, &error)) {
      engine::Log(log, std::string(kProgramName) + ": " + error);
      return kBadCommandLine;
    }
    return RunMaintenance(platform, command, log);
  }
  auto handle = platform.process.Start(
      "\"" + found + "\"" + (arguments.empty() ? "" : " ") + arguments, "", platform::kShowNormal);
  if (!handle) {
    engine::Log(log, "cannot start " + found);
    return engine::kRemovalFailed;
  }
  return static_cast<int>(platform.process.WaitPumping(*handle));
}

}  // namespace app
