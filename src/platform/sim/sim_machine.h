// A simulated Windows machine: a folder holding machine.ini, the drives,
// the registry and the logs, with every platform service over it.
#pragma once

#include <memory>
#include <string>

#include "platform/platform.h"
#include "platform/scripted_answers.h"
#include "platform/sim/machine_lock.h"
#include "platform/sim/sim_backdrop.h"
#include "platform/sim/sim_events.h"
#include "platform/sim/sim_files.h"
#include "platform/sim/sim_http.h"
#include "platform/sim/sim_process.h"
#include "platform/sim/sim_profile.h"
#include "platform/sim/sim_registry.h"
#include "platform/sim/sim_services.h"
#include "platform/sim/sim_shell.h"
#include "platform/sim/sim_system.h"
#include "platform/sim/sim_ui.h"
#include "platform/sim/sim_widgets.h"
#include "platform/sim/temp_journal.h"

namespace platform::sim {

struct MachineOptions {
  std::string machineDir;  // host folder; created from the profile when new
  std::string mediaDir;    // host folder mounted as the media drive
  std::string profile = "xp";
  bool monitor = false;  // a monitor is attached: event lines go to events.log
  // The media is read-only, as a CD is; a setup folder copied to a hard
  // disk (tests of what setup does there) may be written.
  bool writableMedia = false;
};

class SimMachine : public ScriptableMachine {
 public:
  // Opens the machine, creating it from the profile when the folder is new
  // or empty. On failure returns null and sets `error` to one line naming
  // the file and the problem; nothing on disk is changed then.
  static std::unique_ptr<SimMachine> Open(const MachineOptions& options, std::string* error);

  ~SimMachine() override;
  Platform& platform() { return platform_; }
  SimFiles& files() { return *files_; }
  SimUi& ui() { return *ui_; }
  SimSystem& system() { return *system_; }
  SimRegistry& registry() { return *registry_; }
  SimProcess& process() { return *process_; }
  SimWidgets& widgets() { return *widgets_; }
  SimBackdrop& backdrop() { return *backdrop_; }
  SimShell& shell() { return *shell_; }
  SimHttp& http() { return *http_; }
  const std::string& folder() const { return folder_; }
  void AttachAnswers(ScriptedAnswers answers) override;
  // The Windows path of the media folder, e.g. "D:\".
  std::string MediaRoot() const;

 private:
  SimMachine(std::string folder, MachineLock lock, MachineConfig config,
             std::unique_ptr<SimFiles> files, std::unique_ptr<SimRegistry> registry, bool monitor,
             bool mediaReadOnly);

  std::string folder_;
  MachineLock lock_;
  std::unique_ptr<TempJournal> journal_;
  std::unique_ptr<SimFiles> files_;
  std::unique_ptr<SimRegistry> registry_;
  std::unique_ptr<SimSystem> system_;
  std::unique_ptr<SimProfile> profile_;
  std::unique_ptr<SimProcess> process_;
  std::unique_ptr<SimEvents> events_;
  std::unique_ptr<SimUi> ui_;
  std::unique_ptr<SimShell> shell_;
  std::unique_ptr<SimServices> services_;
  std::unique_ptr<SimWidgets> widgets_;
  std::unique_ptr<SimBackdrop> backdrop_;
  std::unique_ptr<SimHttp> http_;
  Platform platform_;
};

}  // namespace platform::sim
