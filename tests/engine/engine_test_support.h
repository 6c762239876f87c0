// A sim machine per test, in a scratch host folder removed afterwards, with
// the suite's data files on its media drive.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/engine_log.h"
#include "platform/sim/sim_machine.h"

namespace enginetest {

class SimFixture {
 public:
  explicit SimFixture(const std::string& profile = "xp") {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    root_ = std::filesystem::temp_directory_path() /
            ("qn-engine-" + std::string(info->test_suite_name()) + "-" + info->name() + "-" +
             profile + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(root_);
    std::filesystem::create_directories(root_ / "media");
    platform::sim::MachineOptions options;
    options.machineDir = (root_ / "machine").string();
    options.mediaDir = (root_ / "media").string();
    options.profile = profile;
    std::string error;
    machine_ = platform::sim::SimMachine::Open(options, &error);
    if (!machine_) ADD_FAILURE() << profile << ": " << error;
  }
  ~SimFixture() {
    machine_.reset();
    std::filesystem::remove_all(root_);
  }

  bool ok() const { return machine_ != nullptr; }
  platform::Platform& platform() { return machine_->platform(); }
  platform::sim::SimMachine& machine() { return *machine_; }

  // Copies tests/engine/data/<name> onto the media and returns its Windows
  // path.
  std::string Media(const std::string& name) {
    std::filesystem::copy_file(std::filesystem::path(QN_TEST_DATA) / name, root_ / "media" / name,
                               std::filesystem::copy_options::overwrite_existing);
    return machine_->MediaRoot() + name;
  }

 private:
  std::filesystem::path root_;
  std::unique_ptr<platform::sim::SimMachine> machine_;
};

// Collects the lines a unit logs.
struct LogLines {
  std::vector<std::string> lines;
  engine::Logger logger() {
    return [this](const std::string& line) { lines.push_back(line); };
  }
};

}  // namespace enginetest
