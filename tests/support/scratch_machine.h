// A fresh simulated machine in a scratch folder named after the running
// test, with an empty media folder mounted.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "platform/sim/sim_machine.h"

namespace testsupport {

// Lays out ROOT/media and ROOT/machine under a folder unique to the test;
// returns null (and records a test failure) when the machine cannot open.
inline std::unique_ptr<platform::sim::SimMachine> OpenScratchMachine(const std::string& prefix,
                                                                     const std::string& profile,
                                                                     std::filesystem::path* root) {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  *root =
      std::filesystem::temp_directory_path() / (prefix + "-" + info->test_suite_name() + "-" +
                                                info->name() + "-" + std::to_string(::getpid()));
  std::filesystem::remove_all(*root);
  std::filesystem::create_directories(*root / "media");
  platform::sim::MachineOptions options;
  options.machineDir = (*root / "machine").string();
  options.mediaDir = (*root / "media").string();
  options.profile = profile;
  std::string error;
  auto machine = platform::sim::SimMachine::Open(options, &error);
  if (!machine) ADD_FAILURE() << profile << ": " << error;
  return machine;
}

}  // namespace testsupport
