#pragma once

#include <functional>
#include <optional>

#include "platform/shell.h"
#include "platform/sim/machine_config.h"
#include "platform/sim/sim_files.h"
#include "platform/sim/sim_process.h"

namespace platform::sim {

// Special folders come from machine.ini's [shellfolders]; programs and
// documents opened through the shell are recorded in launched.log. Links
// are real .lnk files in the binary shell-link format, internet shortcuts
// the INI text the system writes.
class SimShell : public Shell {
 public:
  // Types a path into the folder browser's field and presses OK on behalf
  // of the user; nothing presses Cancel.
  using FolderAnswerer = platform::FolderAnswerer;
  // A browser kept open by refusals gives up after this many tries.
  static constexpr int kMaxBrowseAttempts = 100;

  SimShell(const MachineConfig& config, SimFiles& files, SimProcess& process)
      : config_(config), files_(files), process_(process) {}
  bool SpecialFolder(int csidl, std::string* path) const override;
  bool CreateShellLink(const std::string& linkPath, const ShellLinkData& link) override;
  bool CreateInternetShortcut(const std::string& path, const std::string& url) override;
  bool Execute(const std::string& verb, const std::string& file, const std::string& parameters,
               const std::string& folder, int show) override;
  bool RegisterFontResource(const std::string& fontPath) override;
  void NotifyFontChange() override;
  // Without an answerer the browser is cancelled at once.
  std::optional<std::string> BrowseForFolder(const FolderBrowseRequest& request,
                                             const FolderValidator& validator) override;
  void SetFolderAnswerer(FolderAnswerer answerer) { folderAnswerer_ = std::move(answerer); }
  // Runs the programs the sim knows (the maintenance program) when the
  // shell opens them, after they are recorded; the others are only
  // recorded.
  using ProgramRunner = std::function<void(const std::string& file, const std::string& parameters)>;
  void SetProgramRunner(ProgramRunner runner) { programRunner_ = std::move(runner); }

 private:
  bool CanSaveAt(const std::string& path) const;

  const MachineConfig& config_;
  SimFiles& files_;
  SimProcess& process_;
  FolderAnswerer folderAnswerer_;
  ProgramRunner programRunner_;
};

}  // namespace platform::sim
