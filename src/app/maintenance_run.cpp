/*
 * Runs the maintenance program's three flows and runs command lines as the shell would.
 * RunCommandLine splits the line, resolves a bare program name, and either parses the arguments
 * and hands them to RunMaintenance in this process, or starts the program and waits for its
 * status. RunMaintenance picks a flow by mode. Each flow that shows pages builds a
 * MaintenancePages on the theme copy in the product's uninstall folder, gives it to the hook, and
 * gives the hook null once the pages are done. Remove checks registration, may ask first, feeds
 * each removal line to the progress page, then shows the result.
 */
#include "app/maintenance_run.h"

#include <cctype>
#include <memory>

#include "engine/installation_undo.h"
#include "engine/product_removal.h"
#include "platform/windows_text.h"

namespace app {
namespace {

using platform::RegRoot;

constexpr int kBadCommandLine = 1639;
// Kept in lower case because IsMaintenanceProgram compares it with the lowered file name.
constexpr const char kProgramName[] = "qnexec.exe";
// The trailing backslash matters: MaintenancePages expects its layout folder to end with one.
constexpr const char kThemeFolder[] = "theme\\";

// Each char goes through unsigned char, because a negative value such as a byte above 127 must not
// reach std::tolower.
std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// Both slash kinds split the path, and a path with neither is its own name: "C:\Tools\QNEXEC.EXE"
// gives "QNEXEC.EXE".
std::string NameOf(const std::string& path) {
  const size_t slash = path.find_last_of("\\/");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// An empty or absent DisplayName falls back to the product code, so pages and log lines still name
// something.
std::string DisplayNameOf(platform::Platform& p, const std::string& code) {
  const std::string shown =
      p.registry.GetString(RegRoot::kLocalMachine, engine::UninstallKeyOf(code), "DisplayName");
  return shown.empty() ? code : shown;
}

// Any status other than done or restart-needed reads as an incomplete removal.
std::string ResultText(const std::string& name, int status) {
  switch (status) {
    case engine::kRemovalDone:
      return name + " was removed from your computer.";
    case engine::kRemovalRestartNeeded:
      return name +
             " was removed. Some of its files are in use and are deleted when Windows restarts.";
    default:
      return name +
             " could not be removed completely. Close its programs and try again from the list "
             "of installed programs.";
  }
}

// The pages of the product: its own layouts lie in the copy of its theme
// that the installation left in its uninstall folder.
std::unique_ptr<MaintenancePages> PagesOf(platform::Platform& p, const std::string& code,
                                          const engine::Logger& log,
                                          const MaintenancePagesHook& hook) {
  auto pages = std::make_unique<MaintenancePages>(
      p, engine::UninstallFolderOf(p.system.WindowsDirectory(), code) + kThemeFolder,
      DisplayNameOf(p, code), log);
  // The hook gets the pages before any page is shown.
  if (hook) hook(pages.get());
  return pages;
}

// `pages` null: silent. `confirm`: the confirmation page comes first.
int Remove(platform::Platform& p, const MaintenanceCommand& command, const engine::Logger& log,
           MaintenancePages* pages, bool confirm) {
  // The name is read before the registration check, so the not-installed message can still name
  // the product.
  const std::string name = DisplayNameOf(p, command.productCode);
  // An unregistered product fails without a removal; with pages, the result page says so and waits
  // for a click.
  if (!engine::ProductRegistered(p, command.productCode)) {
    engine::Log(log, "removal: " + command.productCode + " is not installed");
    if (pages) {
      pages->Show(kRemovalResultPage, name + " is not installed on this computer.");
      pages->WaitForButton();
    }
    return engine::kRemovalFailed;
  }
  // Modify passes false after its choice page has asked, and a silent run has no pages and so no
  // question.
  if (pages && confirm) {
    pages->Show(kConfirmRemovalPage);
    // Any answer but Remove cancels, including a closed window, which answers kCancelButton.
    if (pages->WaitForButton() != kRemoveButton) {
      engine::Log(log, "removal of " + command.productCode + " cancelled");
      return engine::kRemovalCancelled;
    }
  }
  // Starts as the plain log; with pages, each line also becomes the progress page's status. The
  // lambda holds `log` by reference and `pages` by pointer, and is passed only to RemoveProduct
  // below.
  engine::Logger steps = log;
  if (pages) {
    pages->Show(kRemovingPage);
    steps = [&log, pages](const std::string& line) {
      engine::Log(log, line);
      pages->SetStatus(line);
    };
  }
  const engine::RemovalOutcome outcome = engine::RemoveProduct(p, command.productCode, steps);
  if (pages) {
    // The result page waits for its click, so Remove returns only after that page is dismissed.
    pages->Show(kRemovalResultPage, ResultText(name, outcome.status));
    pages->WaitForButton();
  }
  return outcome.status;
}

// The setup the product was installed from, when it is still there.
std::string RepairSetupOf(platform::Platform& p, const std::string& code) {
  const std::string source =
      p.registry.GetString(RegRoot::kLocalMachine, engine::UninstallKeyOf(code), "InstallSource");
  // No recorded source means no repair, and Modify falls back to a confirmed removal.
  if (source.empty()) return {};
  const std::string setup = platform::WithBackslash(source) + "setup.exe";
  // A source folder without setup.exe also gives empty.
  return p.files.Exists(setup) ? setup : std::string();
}

int Modify(platform::Platform& p, const MaintenanceCommand& command, const engine::Logger& log,
           const MaintenancePagesHook& hook) {
  auto pages = PagesOf(p, command.productCode, log, hook);
  const std::string setup = RepairSetupOf(p, command.productCode);
  // With no setup to repair from, the choice page is not shown at all.
  if (setup.empty()) {
    const int status = Remove(p, command, log, pages.get(), true);
    if (hook) hook(nullptr);
    return status;
  }
  pages->Show(kMaintenanceChoicePage);
  const std::string choice = pages->WaitForButton();
  if (choice == kRemoveButton) {
    // No second confirmation: the choice page already asked.
    const int status = Remove(p, command, log, pages.get(), false);
    if (hook) hook(nullptr);
    return status;
  }
  // The pages close and the hook hears null before the setup starts, so no maintenance page stays
  // on screen while it runs. Cancel or a closed window ends here with the cancelled status.
  pages->Close();
  if (hook) hook(nullptr);
  if (choice != kRepairButton) return engine::kRemovalCancelled;
  // The setup's own folder with its backslash: "C:\Src\setup.exe" gives "C:\Src\".
  const std::string folder = setup.substr(0, setup.rfind('\\') + 1);
  // The path is quoted so that spaces in it do not split the command line.
  auto handle = p.process.Start("\"" + setup + "\"", folder, platform::kShowNormal);
  if (!handle) {
    engine::Log(log, "repair: cannot start " + setup);
    return engine::kRemovalFailed;
  }
  // The repair's exit status becomes the run's status.
  return static_cast<int>(p.process.WaitPumping(*handle));
}

// The program a bare name stands for, as the shell finds it.
std::string FindProgram(platform::Platform& p, const std::string& program) {
  // A backslash or a drive colon marks a path, which is returned as it stands without a search or
  // an existence check.
  if (program.find('\\') != std::string::npos || program.find(':') != std::string::npos)
    return program;
  // Searched in order, first match wins: the Windows folder, the system folder, then each PATH
  // entry.
  std::vector<std::string> folders = {p.system.WindowsDirectory(), p.system.SystemDirectory()};
  const std::string path = p.system.GetEnvironment("PATH").value_or("");
  // Empty entries are skipped by `end > at`: "A;;B" adds "A" and "B". An empty PATH adds nothing,
  // since `at` becomes 1 and the loop ends.
  for (size_t at = 0; at <= path.size();) {
    size_t end = path.find(';', at);
    if (end == std::string::npos) end = path.size();
    if (end > at) folders.push_back(path.substr(at, end - at));
    at = end + 1;
  }
  // ".exe" is added only when the name has no dot: "notepad" is looked for as "notepad.exe",
  // "setup.bat" as it is.
  const bool hasExtension = NameOf(program).find('.') != std::string::npos;
  for (const std::string& folder : folders) {
    const std::string candidate =
        platform::WithBackslash(folder) + program + (hasExtension ? "" : ".exe");
    // A folder bearing the candidate's name is passed over.
    if (p.files.Exists(candidate) && !p.files.IsDirectory(candidate)) return candidate;
  }
  // Empty means not found; RunCommandLine logs it and fails.
  return {};
}

}  // namespace

bool IsMaintenanceProgram(const std::string& path) {
  return Lower(NameOf(path)) == kProgramName;
}

int RunMaintenance(platform::Platform& platform, const MaintenanceCommand& command,
                   const engine::Logger& log, const MaintenancePagesHook& hook) {
  switch (command.mode) {
    case MaintenanceMode::kSilentRemove:
      // A silent removal has no pages and no confirmation, and the hook is never called.
      return Remove(platform, command, log, nullptr, false);
    case MaintenanceMode::kRemove: {
      auto pages = PagesOf(platform, command.productCode, log, hook);
      const int status = Remove(platform, command, log, pages.get(), true);
      if (hook) hook(nullptr);
      return status;
    }
    case MaintenanceMode::kModify:
      return Modify(platform, command, log, hook);
  }
  // Reached only for a mode value outside the enumerators.
  return engine::kRemovalFailed;
}

int RunCommandLine(platform::Platform& platform, const std::string& commandLine,
                   const engine::Logger& log, const MaintenancePagesHook& hook) {
  std::string program, arguments;
  SplitCommandLine(commandLine, &program, &arguments);
  const std::string found = FindProgram(platform, program);
  if (found.empty()) {
    engine::Log(log, "cannot find the program " + program);
    return engine::kRemovalFailed;
  }
  // The maintenance program runs in this process, not as a child; the found path serves only to
  // recognise it.
  if (IsMaintenanceProgram(found)) {
    MaintenanceCommand command;
    std::string error;
    if (!ParseMaintenanceCommand(arguments, &command, &error)) {
      engine::Log(log, std::string(kProgramName) + ": " + error);
      return kBadCommandLine;
    }
    return RunMaintenance(platform, command, log, hook);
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
