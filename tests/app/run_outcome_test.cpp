// How a run ends, on sim: the exit status from each real cause of a failed
// installation, the completion page that says so, the run log's contents,
// a silent run that answers every question by default, and a restart that
// the command line forbids.
#include <algorithm>

#include "frame_fixture.h"

namespace app::test {

namespace {

const char kList[] =
    "[DIALOGLIST]\r\nTOTAL1=3\r\nW0=ready.lcd\r\nW1=progress.lcd\r\nW2=complete.lcd\r\n"
    "CT9=Yes\r\nCT10=<InstallDir>tallyo.exe\r\nCT12=Yes\r\nCT13=<InstallDir>readme.txt\r\n";

// A file record of data.inf; 16 makes it vital.
std::string Record(const std::string& name, const std::string& options) {
  return name + "\r\nDestination Computer\\<InstallDir>*" + options + "*0*0|\r\n";
}

class OutcomeTest : public FrameTest {
 protected:
  // tallyo.exe (`exeBytes` long, vital or not) and readme.txt; `withExe`
  // false leaves the program out of the media.
  void Package(bool vital, size_t exeBytes = 64, bool withExe = true) {
    dataInf = Record("tallyo.exe", vital ? "16" : "0") + Record("readme.txt", "0");
    if (withExe)
      WriteFile(root / "media" / "DiskImage1" / "F0_tallyo.exe", std::string(exeBytes, 'x'));
    WriteFile(root / "media" / "DiskImage1" / "F1_readme.txt", "Read me.");
  }
  // The run log as the machine holds it.
  std::string RunLog() { return ReadFile(machine->files().HostPath(frame().context().log.path())); }
  // Ready, then the installation, up to the page after it.
  void Install() {
    ASSERT_EQ(Shown(), "ready.lcd");
    Click("IDC_NEXT");
    PumpUntilShown("complete.lcd");
  }
};

enum class Cause { kVitalFileMissing, kFullDisk, kReadOnlyDestination };

struct FailedCopy {
  const char* name;
  Cause cause;
  // The installation folder.
  std::string installFolder;
  // What the exit line's reason names.
  std::string reason;
};

class FailedCopyTest : public OutcomeTest, public ::testing::WithParamInterface<FailedCopy> {};

}  // namespace

// A file that could not be installed and was not ignored fails the run:
// the completion page says so and starts nothing, and the status is 1603.
TEST_P(FailedCopyTest, EndsWith1603AndAFailurePage) {
  const FailedCopy& c = GetParam();
  appInfo = "[APPINFO]\r\na1=Tallyo Notes\r\na3={PRODUCT}\r\na4=" + c.installFolder + "\r\n";
  switch (c.cause) {
    case Cause::kVitalFileMissing:
      Package(true, 64, false);
      break;
    case Cause::kFullDisk:
      // Drive E has 4 KB left; the program needs 64.
      ASSERT_TRUE(testsupport::ChangeMachineConfig(
          root, "xp", [](platform::sim::MachineConfig& config) { config.driveFreeKb['E'] = 4; }));
      fs::create_directories(root / "machine" / "drives" / "e");
      Package(false, 64 * 1024);
      break;
    case Cause::kReadOnlyDestination:
      // The media drive is read-only, as a disc is.
      Package(false);
      break;
  }
  // The person gives up on the file: Cancel on the Retry/Ignore/Cancel box.
  dialogAnswer = platform::kIdCancel;
  Start(kList);
  Install();
  ASSERT_EQ(Shown(), "complete.lcd");
  EXPECT_EQ(frame().context().outcome.status(), kExitFailed);
  EXPECT_EQ(Model("IDC_INSTALLSTATUS").text, "Tallyo Notes was interrupted.");
  for (const char* box : {"IDC_LAUNCHFILE", "IDC_LAUNCHREADME"}) {
    EXPECT_FALSE(Model(box).visible) << box;
    EXPECT_EQ(Model(box).check, platform::kUnchecked) << box;
  }
  Click("IDC_FINISH");
  EXPECT_EQ(application->Run(), kExitFailed);
  EXPECT_EQ(LaunchLog().find("shell"), std::string::npos) << LaunchLog();
  const std::string log = RunLog();
  EXPECT_NE(log.find("Exit status 1603: the installation was aborted: " + c.reason),
            std::string::npos)
      << log;
  // The question, the answer and who gave it.
  EXPECT_NE(log.find(c.installFolder + "\\tallyo.exe"), std::string::npos) << log;
  EXPECT_NE(log.find(" (a person)"), std::string::npos) << log;
}

INSTANTIATE_TEST_SUITE_P(
    Causes, FailedCopyTest,
    ::testing::Values(FailedCopy{"VitalFileMissing", Cause::kVitalFileMissing, "C:\\Tallyo",
                                 "Quillon will abort installation, the file:"},
                      FailedCopy{"FullDisk", Cause::kFullDisk, "E:\\Tallyo",
                                 "Quillon can't copy the file: | E:\\Tallyo\\tallyo.exe"},
                      FailedCopy{"ReadOnlyDestination", Cause::kReadOnlyDestination, "D:\\Tallyo",
                                 "Quillon can't copy the file: | D:\\Tallyo\\tallyo.exe"}),
    [](const ::testing::TestParamInfo<FailedCopy>& info) { return std::string(info.param.name); });

// Every step with its time, the engine's changes, each question with its
// answer and who gave it, and the exit line; never the password.
TEST_F(OutcomeTest, TheLogHasEveryStepAndAnswerButNeverThePassword) {
  monitor = true;
  Theme("password.lcd", Layout({{"TEXTBOX", "IDC_PASSWORDTEXT"},
                                {"TEXT", "IDC_PASSWORDINFO"},
                                {"BUTTON", "IDC_VERIFYPASSWORD"},
                                {"BUTTON", "IDCANCEL"}}));
  Package(false);
  Start(std::string(kList) +
        "[PASSWORD]\r\na1=Yes\r\na2=Use Single Password\r\na3=Quill-Secret-42\r\n"
        "[CONDITIONS]\r\nTOTAL=1\r\nA0=Greet\r\nB0=1\r\nC0===\r\nD0=1\r\nE0=ready.lcd\r\n"
        "F0=1\r\n00=ShowMessage(Welcome aboard.);\r\n");
  ASSERT_EQ(Shown(), "password.lcd");
  machine->widgets().SetText(Page().WindowByName("IDC_PASSWORDTEXT"), "Quill-Secret-42");
  Click("IDC_VERIFYPASSWORD");
  frame().context().log.Answer("Customer name", "Robin Ash", AnswerSource::kAnswerFile);
  frame().context().log.SecretAnswer("Password", AnswerSource::kAnswerFile);
  Install();
  ASSERT_EQ(Shown(), "complete.lcd");
  EXPECT_EQ(Model("IDC_LAUNCHFILE").check, platform::kChecked);
  Click("IDC_FINISH");
  EXPECT_EQ(application->Run(), kExitInstalled);

  const std::string path = frame().context().log.path();
  EXPECT_EQ(path.rfind(frame().context().folders.tempFolder + "Setup Log Tallyo Notes 20", 0), 0u)
      << path;
  EXPECT_NE(ReadFile(root / "machine" / "events.log").find("Setup log: " + path),
            std::string::npos);
  const std::string log = RunLog();
  for (const std::string& line :
       {std::string("a12\r\n"), std::string("Status: Please Wait, Copying Files...\r\n"),
        std::string("Uninstall log: FILE=C:\\Tallyo\\tallyo.exe\r\n"),
        std::string(": Welcome aboard. -> OK (a person)\r\n"),
        std::string("Answer: Customer name -> Robin Ash (the answer file)\r\n"),
        std::string("Answer: Password -> (not written to the log) (the answer file)\r\n"),
        std::string("z2\r\n")})
    EXPECT_NE(log.find(line), std::string::npos) << line << "\n" << log;
  // Each line carries its milliseconds; the last is the exit status.
  EXPECT_EQ(log.substr(0, 14), "        0 ms  ");
  const std::string exit = "Exit status 0: installed\r\n";
  ASSERT_GE(log.size(), exit.size());
  EXPECT_EQ(log.substr(log.size() - exit.size()), exit);
  EXPECT_EQ(log.find("Quill-Secret-42"), std::string::npos);
  EXPECT_EQ(ReadFile(root / "machine" / "events.log").find("Quill-Secret-42"), std::string::npos);
}

// Silent: nothing is shown; every question takes its default, which is
// logged; a Retry that keeps failing becomes the way out, and the run ends
// with 1603 instead of a completion page nobody would read.
TEST_F(OutcomeTest, ASilentRunAnswersByDefaultAndNeverWaits) {
  options.silent = true;
  Package(false, 64, false);
  Start(std::string(kList) +
        "[CONDITIONS]\r\nTOTAL=1\r\nA0=Greet\r\nB0=1\r\nC0===\r\nD0=1\r\nE0=ready.lcd\r\n"
        "F0=1\r\n00=ShowMessage(Welcome aboard.);\r\n");
  Click("IDC_NEXT");
  EXPECT_EQ(application->Run(), kExitFailed);
  EXPECT_TRUE(dialogs.empty()) << dialogs.front();
  EXPECT_TRUE(prompts.empty()) << prompts.front();
  EXPECT_NE(Page().layoutName(), "complete.lcd");
  const std::string log = RunLog();
  EXPECT_NE(log.find(": Welcome aboard. -> OK (the default)\r\n"), std::string::npos) << log;
  size_t retries = 0;
  for (size_t at = log.find("-> Retry (the default)\r\n"); at != std::string::npos;
       at = log.find("-> Retry (the default)\r\n", at + 1))
    ++retries;
  EXPECT_EQ(retries, size_t{MessagePath::kMaxSameDefault}) << log;
  EXPECT_NE(log.find(" (the default, asked 3 times)\r\n"), std::string::npos) << log;
  EXPECT_NE(log.find("Exit status 1603: the installation was aborted"), std::string::npos) << log;
}

// /NORESTART: the restart question is never asked; the status says a
// restart is still needed.
TEST_F(OutcomeTest, NoRestartLeavesTheMachineUpAndExits3010) {
  options.noRestart = true;
  Package(false);
  Start(std::string(kList) + "CT14=Yes\r\n");
  Install();
  Click("IDC_FINISH");
  EXPECT_EQ(application->Run(), kExitRestartNeeded);
  EXPECT_TRUE(dialogs.empty());
  EXPECT_EQ(LaunchLog().find("restart"), std::string::npos);
  EXPECT_NE(RunLog().find("Exit status 3010: a restart is needed; the command line said not to "
                          "restart"),
            std::string::npos);
}

// Without its own failure text the completion page says it in built-in
// words, never the success text, in its title too.
TEST_F(OutcomeTest, AFailurePageWithoutALanguageTextUsesTheBuiltInOne) {
  WriteFile(root / "media" / "language.lan",
            "[SetupCompleteSuccess]\n3=Setup Completed\n6=Launch\n");
  Theme("complete.lcd", Layout({{"TEXT", "IDC_TITLE"},
                                {"TEXT", "IDC_INSTALLSTATUS"},
                                {"CHECKBOX", "IDC_LAUNCHFILE"},
                                {"BUTTON", "IDC_FINISH"}}));
  Package(true, 64, false);
  dialogAnswer = platform::kIdCancel;
  Start(kList);
  Install();
  ASSERT_EQ(Shown(), "complete.lcd");
  EXPECT_EQ(Model("IDC_INSTALLSTATUS").text,
            "The installation of Tallyo Notes was interrupted before it was complete.");
  EXPECT_EQ(Model("IDC_TITLE").text, "Setup Interrupted");
}

// The command line moves the log; a file that cannot be created is said in
// the event log and the run goes on.
TEST_F(OutcomeTest, TheLogGoesWhereTheOptionsSayOrTheRunGoesOnWithout) {
  monitor = true;
  options.logFile = "C:\\No Such Folder\\setup.log";
  Start(kList);
  EXPECT_NE(ReadFile(root / "machine" / "events.log")
                .find("Setup log: cannot create C:\\No Such Folder\\setup.log; the run goes on "
                      "without a log file"),
            std::string::npos);
  Install();
  Click("IDC_FINISH");
  EXPECT_EQ(application->Run(), kExitInstalled);

  TearDown();
  SetUp();
  options.logFile = "C:\\setup.log";
  Start(kList);
  Install();
  Click("IDC_FINISH");
  EXPECT_EQ(application->Run(), kExitInstalled);
  const std::string log = ReadFile(DriveC() / "setup.log");
  EXPECT_NE(log.find("  1\r\n"), std::string::npos) << log;
  EXPECT_NE(log.find("Exit status 0: installed\r\n"), std::string::npos) << log;
}

}  // namespace app::test
