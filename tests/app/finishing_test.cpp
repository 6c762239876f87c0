// Finishing on sim: merge modules between the progress and completion
// pages, the launch boxes, the restart question, the hidden run and the
// run folder.
#include "app/file_action_mask.h"
#include "frame_fixture.h"

namespace app::test {

namespace {

// Three pages end on the completion page. The CT keys give that page a program with its argument
// and a readme, each behind a Yes. Tests append CT14=Yes to make Finish ask for a restart.
const char kShortList[] =
    "[DIALOGLIST]\r\nTOTAL1=3\r\nW0=ready.lcd\r\nW1=progress.lcd\r\nW2=complete.lcd\r\n"
    "CT9=Yes\r\nCT10=<InstallDir>tallyo.exe\r\nCT11=/first-run\r\nCT12=Yes\r\n"
    "CT13=<InstallDir>readme.txt\r\n";

using FinishingTest = FrameTest;

// Splits on '\n' only, so any '\r' stays on the line, and text after the last newline is dropped.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
    lines.push_back(text.substr(start, end - start));
  return lines;
}

// launched.log lines without their time stamps.
std::vector<std::string> Launched(const std::string& log) {
  std::vector<std::string> out;
  // Each log line starts with a time stamp and a tab; everything up to the first tab is cut off.
  for (const std::string& line : Lines(log)) {
    size_t tab = line.find('\t');
    out.push_back(tab == std::string::npos ? line : line.substr(tab + 1));
  }
  return out;
}

}  // namespace

// Of the four merge entries, the first runs an EXE with its arguments, the second is a named
// module installed with msiexec, the third is stopped by its Never condition, and the fourth has a
// mask of 251 on this "xp" machine, so only two launches are expected.
TEST_F(FinishingTest, MergeModulesRunBetweenProgressAndCompletion) {
  WriteFile(root / "media" / "mergemod.msi", "msi");
  WriteFile(root / "media" / "SupportFiles" / "mergemod.msi", "msi");
  Start(
      std::string(kShortList) +
      "[MERGEMODULES]\r\nTOTAL=4\r\n"
      "E0=255\r\nF0=\r\nG0=No Condition\r\nC0=<ResourceDir>\\Redist.EXE\r\nD0=/quiet /norestart\r\n"
      "E1=255\r\nF1=\r\nG1=No Condition\r\nC1=Shared Runtime\r\nD1=\r\n"
      "E2=255\r\nF2=Missing|Feature\r\nG2=Never\r\nC2=<ResourceDir>\\never.exe\r\nD2=\r\n"
      "E3=251\r\nF3=\r\nG3=No Condition\r\nC3=<ResourceDir>\\notonxp.exe\r\nD3=\r\n"
      "[CONDITIONS]\r\nTOTAL=1\r\nA0=Never\r\nB0=1\r\nC0===\r\nD0=2\r\nE0=\r\nF0=1\r\n");
  // Start alone sets the pending flag when the script has merge modules.
  EXPECT_EQ(frame().context().state.mergeModulesPending, kSet);
  Click("IDC_NEXT");
  PumpUntilShown("3rdparty.lcd");
  // The page shown while the modules run sits outside the page list: it reports index -1 and a
  // count of 50.
  EXPECT_EQ(Page().pageIndex(), -1);
  EXPECT_EQ(Page().pageCount(), 50);
  PumpUntilShown("complete.lcd");
  EXPECT_EQ(frame().context().state.mergeModulesPending, kClear);
  std::vector<std::string> launched = Launched(LaunchLog());
  // On failure the raw log is streamed so that the time-stamped lines can be seen.
  ASSERT_EQ(launched.size(), 4u) << LaunchLog();
  // <ResourceDir> resolves to the SupportFiles folder on the sim media drive.
  EXPECT_EQ(
      launched[0],
      "start\t#1\tprogram=D:\\SupportFiles\\Redist.EXE\targs=/quiet /norestart\tfolder=\tshow=1");
  EXPECT_EQ(launched[1], "wait\t#1\texit=0");
  // The package beside the setup wins over the one in SupportFiles.
  EXPECT_EQ(launched[2],
            "start\t#2\tprogram=C:\\WINDOWS\\system32\\msiexec.exe\targs=/i \"D:\\mergemod.msi\" "
            "/q\tfolder=\tshow=1");
  EXPECT_EQ(launched[3], "wait\t#2\texit=0");
  // The run folder goes once the modules are in.
  EXPECT_FALSE(machine->platform().files.Exists(frame().context().folders.tempFolder +
                                                frame().context().state.runFolderName));
}

TEST_F(FinishingTest, FinishStartsTheProgramAndReadmeThatStayTicked) {
  Start(kShortList);
  WriteFile(DriveC() / "Tallyo" / "tallyo.exe", "MZ");
  WriteFile(DriveC() / "Tallyo" / "readme.txt", "Read me");
  Click("IDC_NEXT");
  PumpUntilShown("complete.lcd");
  // The launch box starts ticked and takes its caption from key 6 of [SetupCompleteSuccess] in the
  // language file.
  EXPECT_EQ(Model("IDC_LAUNCHFILE").check, platform::kChecked);
  EXPECT_EQ(Model("IDC_LAUNCHFILE").text, "Launch Tallyo");
  // Clicking the ticked readme box unticks it, so only the program is started.
  Click("IDC_LAUNCHREADME");  // unticked: the readme stays closed
  EXPECT_EQ(frame().context().state.showReadmeChosen, kClear);
  Click("IDC_FINISH");
  EXPECT_EQ(application->Run(), 0);
  std::vector<std::string> launched = Launched(LaunchLog());
  ASSERT_EQ(launched.size(), 1u) << LaunchLog();
  EXPECT_EQ(launched[0],
            "shell\tverb=\tfile=C:\\Tallyo\\tallyo.exe\targs=/first-run\tfolder=\tshow=10");
  // Starting the program also moves the current directory to the install folder.
  EXPECT_EQ(machine->platform().files.CurrentDirectory(), "C:\\Tallyo");
  EXPECT_TRUE(dialogs.empty());  // no restart asked for
}

TEST_F(FinishingTest, TheReadmeIsOpenedFromTheFolderThePagesChose) {
  Start(kShortList);
  // What the destination page's browse does to the run state.
  frame().context().folders.installDir = "C:\\Moved\\";
  // The stale readme in the default folder checks that the folder set at run time wins over the
  // APPINFO one.
  WriteFile(DriveC() / "Moved" / "readme.txt", "Read me");
  WriteFile(DriveC() / "Tallyo" / "readme.txt", "Stale");
  Click("IDC_NEXT");
  PumpUntilShown("complete.lcd");
  // Unticks the program, so only the readme launch is left.
  Click("IDC_LAUNCHFILE");  // nothing to start: the program was never installed
  Click("IDC_FINISH");
  EXPECT_EQ(application->Run(), 0);
  EXPECT_EQ(Launched(LaunchLog()),
            (std::vector<std::string>{
                "shell\tverb=\tfile=C:\\Moved\\readme.txt\targs=\tfolder=\tshow=10"}));
}

TEST_F(FinishingTest, RestartIsAskedAndARefusalLeavesTheMachineUp) {
  Start(std::string(kShortList) + "CT14=Yes\r\n");
  Click("IDC_NEXT");
  PumpUntilShown("complete.lcd");
  // Cancel refuses the restart, yet Run still reports that a restart is needed.
  dialogAnswer = platform::kIdCancel;
  Click("IDC_FINISH");
  EXPECT_EQ(application->Run(), kExitRestartNeeded);
  ASSERT_EQ(dialogs.size(), 1u);
  EXPECT_EQ(dialogs[0],
            "You must restart your system for the configuration changes made to Tallyo Notes to "
            "take effect. Click Yes to restart now or No if you plan to restart later.");
  EXPECT_EQ(LaunchLog().find("restart"), std::string::npos);
}

TEST_F(FinishingTest, AcceptedRestartRebootsOrSaysItCannot) {
  // The restart is refused by the machine itself; the question is accepted through the default
  // dialog answer.
  Start(std::string(kShortList) + "CT14=Yes\r\n",
        [&] { machine->process().SetRestartRefused(true); });
  Click("IDC_NEXT");
  PumpUntilShown("complete.lcd");
  Click("IDC_FINISH");
  EXPECT_EQ(application->Run(), kExitRestartNeeded);
  EXPECT_NE(LaunchLog().find("restart\tflags=6\trefused"), std::string::npos);
  EXPECT_EQ(prompts,
            (std::vector<std::string>{"|Can't restart! Please restart manually your computer!"}));
}

TEST_F(FinishingTest, AfterACancellingConditionFinishNeverAsksForARestart) {
  // The condition cancels the install on progress.lcd, so the next page is the completion page
  // with skipToEnd set.
  Start(std::string(kShortList) + "CT14=Yes\r\n" +
        "[CONDITIONS]\r\nTOTAL=1\r\nA0=Stop\r\nB0=1\r\nC0===\r\nD0=1\r\nE0=progress.lcd\r\n"
        "F0=2\r\n00=CancelInstall();\r\n");
  Click("IDC_NEXT");
  EXPECT_EQ(Shown(), "complete.lcd");
  EXPECT_EQ(frame().context().state.skipToEnd, kSet);
  Click("IDC_FINISH");
  EXPECT_EQ(application->Run(), kExitCancelled);
  EXPECT_TRUE(dialogs.empty());
  EXPECT_EQ(LaunchLog().find("restart"), std::string::npos);
}

TEST_F(FinishingTest, AHiddenRunInstallsAndFinishesWithoutShowingAPage) {
  // The BUILDING key makes a hidden run: a page exists, but it is never made visible.
  Start(std::string(kShortList) + "[BUILDING]\r\n2=Yes\r\n");
  WriteFile(DriveC() / "Tallyo" / "tallyo.exe", "MZ");
  EXPECT_EQ(Shown(), "(hidden)");
  int shown = 0;
  // The observer is installed after Start, so it counts only the pages shown during Run.
  frame().SetPageShownObserver([&](pages::CImageWindow&) { ++shown; });
  EXPECT_EQ(application->Run(), 0);
  EXPECT_EQ(shown, 0);
  // The launch choices are only made by the completion page.
  EXPECT_EQ(LaunchLog().find("tallyo.exe"), std::string::npos);
  EXPECT_FALSE(machine->platform().files.Exists(frame().context().folders.tempFolder +
                                                frame().context().state.runFolderName));
}

// RemoveRunFolder keeps the folder while either flag is set. Finish clears the finish-actions flag
// and then removes the folder.
TEST_F(FinishingTest, PendingFinishActionsKeepTheRunFolderUntilFinish) {
  Start(kShortList);
  Finishing& finishing = frame().finishing();
  const std::string runFolder =
      frame().context().folders.tempFolder + frame().context().state.runFolderName;
  ASSERT_TRUE(machine->platform().files.IsDirectory(runFolder));
  frame().context().state.finishActionsPending = kSet;
  finishing.RemoveRunFolder();
  EXPECT_TRUE(machine->platform().files.IsDirectory(runFolder));
  frame().context().state.mergeModulesPending = kSet;
  frame().context().state.finishActionsPending = kClear;
  finishing.RemoveRunFolder();
  EXPECT_TRUE(machine->platform().files.IsDirectory(runFolder));
  frame().context().state.mergeModulesPending = kClear;
  frame().context().state.finishActionsPending = kSet;
  finishing.Finish();
  EXPECT_FALSE(machine->platform().files.IsDirectory(runFolder));
  EXPECT_EQ(frame().context().state.finishActionsPending, kClear);
}

TEST_F(FinishingTest, WebAddressesOpenAndProgramsAreWaitedFor) {
  Start(kShortList);
  // A web address is handed to the shell without its arguments and is not waited for.
  frame().finishing().RunProgramAndWait("http://example.com/setup.exe", "/x");
  // An empty command launches nothing, so the log holds only three lines.
  frame().finishing().RunCommandAndWait("");
  frame().finishing().RunProgramAndWait("C:\\Tools\\fix.exe", "");
  std::vector<std::string> launched = Launched(LaunchLog());
  // The address goes to the browser, not waited for; the program is
  // started and waited for.
  ASSERT_EQ(launched.size(), 3u) << LaunchLog();
  EXPECT_EQ(launched[0],
            "shell\tverb=\tfile=http://example.com/setup.exe\targs=\tfolder=\tshow=10");
  EXPECT_EQ(launched[1], "start\t#1\tprogram=C:\\Tools\\fix.exe\targs=\tfolder=\tshow=1");
  EXPECT_EQ(launched[2], "wait\t#1\texit=0");
}

}  // namespace app::test

namespace app::test {

// Each of eight system names owns one mask bit, and a clear bit keeps that system out.
TEST(FileActionMask, ClearBitsKeepTheirSystemOut) {
  EXPECT_TRUE(FileActionMaskAllows(255, "XP"));
  EXPECT_FALSE(FileActionMaskAllows(251, "XP"));  // bit 4 is XP
  EXPECT_TRUE(FileActionMaskAllows(251, "2000"));
  EXPECT_FALSE(FileActionMaskAllows(127, "98"));  // bit 128 is 98
  EXPECT_TRUE(FileActionMaskAllows(1, "VIS"));
  EXPECT_FALSE(FileActionMaskAllows(0, "NET"));
  // A system none of the eight names passes whatever the mask.
  EXPECT_TRUE(FileActionMaskAllows(0, ""));
}

}  // namespace app::test
