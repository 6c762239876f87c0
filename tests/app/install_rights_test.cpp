// Administrator rights demanded (APPINFO a7 "Yes"): a machine that gives no
// Program Files folder at all refuses the setup; one where only the
// environment names it lets the setup go on.
#include "frame_fixture.h"

namespace app::test {

namespace {

const char kPages[] = "[DIALOGLIST]\r\nTOTAL1=2\r\nW0=welcome.lcd\r\nW1=complete.lcd\r\n";
const char kNoPermission[] = "|You don't have permission to run setup in this computer...";

using InstallRightsTest = FrameTest;

}  // namespace

TEST_F(InstallRightsTest, NoProgramFilesFolderRefusesAndTheEnvironmentAloneIsEnough) {
  for (bool environment : {false, true}) {
    TearDown();
    SetUp();
    prompts.clear();
    dialogs.clear();
    ASSERT_TRUE(testsupport::ChangeMachineConfig(root, "xp", [&](platform::sim::MachineConfig& c) {
      if (!environment) c.environment.erase("PROGRAMFILES");
    }));
    dialogAnswer = platform::kIdCancel;  // the error box's only button
    Start(std::string("a7=Yes\r\n") + kPages, [&] {
      machine->registry().DeleteValue(platform::RegRoot::kLocalMachine,
                                      "SOFTWARE\\Microsoft\\Windows\\CurrentVersion",
                                      "ProgramFilesDir");
    });
    if (environment) {
      EXPECT_TRUE(prompts.empty() && dialogs.empty());
      EXPECT_EQ(Shown(), "welcome.lcd");
      continue;
    }
    EXPECT_EQ(prompts, std::vector<std::string>{kNoPermission});
    EXPECT_EQ(dialogs, std::vector<std::string>{
                           "Sorry, you need administrator rights to install this software."});
    ASSERT_EQ(frame().currentPage(), nullptr);
    EXPECT_EQ(machine->ui().RunMessageLoop(), kExitFailed);
  }
}

}  // namespace app::test
