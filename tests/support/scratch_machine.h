// Simulated machines for tests, each in a scratch folder of its own: the
// machine in ROOT/machine, its media drive in ROOT/media.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "platform/sim/machine_config.h"
#include "platform/sim/sim_machine.h"
#include "support/host_files.h"
#include "support/scratch_folder.h"

namespace testsupport {

// Opens the machine kept in ROOT/machine, made from `profile` when new,
// with ROOT/media (made when missing) as its media drive. Opening the same
// root again finds the machine as the last run left it. Null, with a test
// failure recorded, when the machine cannot open.
inline std::unique_ptr<platform::sim::SimMachine> OpenMachineIn(const std::filesystem::path& root,
                                                                const std::string& profile = "xp",
                                                                bool monitor = false,
                                                                bool writableMedia = false) {
  std::filesystem::create_directories(root / "media");
  platform::sim::MachineOptions options;
  options.machineDir = (root / "machine").string();
  options.mediaDir = (root / "media").string();
  options.profile = profile;
  options.monitor = monitor;
  options.writableMedia = writableMedia;
  std::string error;
  auto machine = platform::sim::SimMachine::Open(options, &error);
  if (!machine) ADD_FAILURE() << profile << ": " << error;
  return machine;
}

// Lays the machine of ROOT down from `profile` when it is new and changes
// its machine.ini with `change` before a run opens it. False, with a test
// failure recorded, when that cannot be done.
inline bool ChangeMachineConfig(const std::filesystem::path& root, const std::string& profile,
                                const std::function<void(platform::sim::MachineConfig&)>& change) {
  if (!OpenMachineIn(root, profile)) return false;
  const std::filesystem::path ini = root / "machine" / "machine.ini";
  platform::sim::MachineConfig config;
  std::string error;
  if (!platform::sim::ParseMachineConfig(ReadFile(ini), &config, &error)) {
    ADD_FAILURE() << ini << ": " << error;
    return false;
  }
  change(config);
  WriteFile(ini, platform::sim::FormatMachineConfig(config));
  return true;
}

// What the machine was asked to start, change or end, one line each;
// empty when it was asked nothing.
inline std::string LaunchLog(const platform::sim::SimMachine& machine) {
  return ReadFile(std::filesystem::path(machine.folder()) / "launched.log");
}

// A scratch folder with a machine opened in it; both go with the object.
class ScratchMachine {
 public:
  // `writableMedia`: the setup folder is a copy on a hard disk, not a CD.
  explicit ScratchMachine(const std::string& profile = "xp", bool writableMedia = false)
      : root_(MakeScratchFolder()), machine_(OpenMachineIn(root_, profile, false, writableMedia)) {}
  ~ScratchMachine() {
    machine_.reset();
    std::filesystem::remove_all(root_);
  }
  ScratchMachine(const ScratchMachine&) = delete;
  ScratchMachine& operator=(const ScratchMachine&) = delete;

  bool ok() const { return machine_ != nullptr; }
  // Appends `text` (sections such as [hosts]) to machine.ini and opens the
  // machine again, as a run started after the change would find it.
  void AppendConfig(const std::string& text) {
    const std::filesystem::path ini = root_ / "machine" / "machine.ini";
    machine_.reset();
    WriteFile(ini, ReadFile(ini) + "\n" + text + "\n");
    machine_ = OpenMachineIn(root_);
  }
  platform::sim::SimMachine& machine() { return *machine_; }
  platform::Platform& platform() { return machine_->platform(); }
  const std::filesystem::path& root() const { return root_; }
  std::filesystem::path mediaFolder() const { return root_ / "media"; }

  // Copies the suite's data/<name> onto the media; its Windows path there.
  std::string Media(const std::string& name) {
    std::filesystem::copy_file(std::filesystem::path(QN_TEST_DATA) / name, mediaFolder() / name,
                               std::filesystem::copy_options::overwrite_existing);
    return machine_->MediaRoot() + name;
  }

 private:
  std::filesystem::path root_;
  std::unique_ptr<platform::sim::SimMachine> machine_;
};

}  // namespace testsupport
