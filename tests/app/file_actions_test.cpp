// File actions on sim: the programs, addresses and library calls bound to
// pages and to Finish, with their once, mask and condition rules, the
// temporary files kept for them, and the setup-error box of a failed copy.
#include "frame_fixture.h"
#include "pages/error_setup.h"

namespace app::test {

namespace {

const char kPages[] =
    "[DIALOGLIST]\r\nTOTAL1=5\r\nW0=welcome.lcd\r\nW1=customer.lcd\r\nW2=ready.lcd\r\n"
    "W3=progress.lcd\r\nW4=complete.lcd\r\n"
    "[CONDITIONS]\r\nTOTAL=1\r\nA0=Never\r\nB0=1\r\nC0===\r\nD0=2\r\nE0=\r\nF0=0\r\n";

// One FILEACTION entry: B file, C arguments, E page and the other keys.
std::string Action(int i, const std::string& file, const std::string& arguments,
                   const std::string& page, const std::string& more = "L{}=255") {
  const std::string n = std::to_string(i);
  std::string extra = more;
  for (size_t at; (at = extra.find("{}")) != std::string::npos;) extra.replace(at, 2, n);
  for (size_t at; (at = extra.find(';')) != std::string::npos;) extra.replace(at, 1, "\r\n");
  return "B" + n + "=" + file + "\r\nC" + n + "=" + arguments + "\r\nE" + n + "=" + page + "\r\n" +
         extra + "\r\n";
}

// launched.log lines without their time stamps.
std::vector<std::string> Launched(const std::string& log) {
  std::vector<std::string> out;
  size_t start = 0;
  for (size_t end; (end = log.find('\n', start)) != std::string::npos; start = end + 1) {
    const std::string line = log.substr(start, end - start);
    const size_t tab = line.find('\t');
    out.push_back(tab == std::string::npos ? line : line.substr(tab + 1));
  }
  return out;
}

std::string Shell(const std::string& file, const std::string& args = "") {
  return "shell\tverb=\tfile=" + file + "\targs=" + args + "\tfolder=\tshow=10";
}

class FileActionTest : public FrameTest {
 protected:
  void Tool(const std::string& name, const std::string& content = "MZ") {
    WriteFile(DriveC() / "Tools" / name, content);
  }
  bool RunFolderExists() {
    return machine->platform().files.IsDirectory(frame().context().folders.tempFolder +
                                                 frame().context().state.runFolderName);
  }
};

}  // namespace

TEST_F(FileActionTest, PageActionsFollowTheirOnceMaskAndConditionRules) {
  Start(
      std::string(kPages) + "[FILEACTION]\r\nTOTAL=5\r\n" +
          Action(0, "C:\\Tools\\once.exe", "", "Customer Information", "G{}=Yes;L{}=255") +
          Action(1, "C:\\Tools\\every.exe", "/visit", "Customer Information") +
          // The address opens although the condition stops the program.
          Action(2, "http://tallyo.example/news.exe", "", "Install Welcome", "M{}=Never;L{}=255") +
          // Mask 0 leaves out every system that has one of the names.
          Action(3, "C:\\Tools\\notonxp.exe", "", "Install Welcome", "L{}=0") +
          Action(4, "C:\\Tools\\start.exe", "", "Password Dialog"),
      [&] {
        for (const char* name : {"once.exe", "every.exe", "notonxp.exe", "start.exe"}) Tool(name);
      });
  ASSERT_EQ(Shown(), "welcome.lcd");
  Click("IDC_NEXT");
  ASSERT_EQ(Shown(), "customer.lcd");
  Click("IDC_BACK");  // Back enters no page: nothing runs
  ASSERT_EQ(Shown(), "welcome.lcd");
  Click("IDC_NEXT");
  ASSERT_EQ(Shown(), "customer.lcd");
  EXPECT_EQ(Launched(LaunchLog()),
            (std::vector<std::string>{
                Shell("C:\\Tools\\start.exe"), Shell("http://tallyo.example/news.exe"),
                Shell("C:\\Tools\\once.exe"), Shell("C:\\Tools\\every.exe", "/visit"),
                Shell("C:\\Tools\\every.exe", "/visit")}));
  // Any action keeps the unpacked files for the engine's run.
  EXPECT_EQ(frame().context().state.keepTemporaryFiles, kSet);
  EXPECT_EQ(frame().context().state.finishActionsPending, kClear);
}

TEST_F(FileActionTest, LibraryGetsTheFolderAndItsResultOneCancels) {
  monitor = true;
  Start(std::string(kPages) + "[FILEACTION]\r\nTOTAL=250\r\n" +
            Action(0, "C:\\Tools\\licence.dll", "CheckLicence", "Install Welcome") +
            Action(1, "C:\\Tools\\licence.dll", "Missing", "Install Welcome") +
            Action(2, "C:\\Tools\\licence.dll", "Refuse", "Customer Information") +
            Action(3, "C:\\Tools\\after.exe", "", "Customer Information"),
        [&] {
          Tool("licence.dll", "[exports]\r\nCheckLicence=0\r\nRefuse=1\r\n");
          Tool("after.exe");
        });
  ASSERT_EQ(Shown(), "welcome.lcd");
  EXPECT_EQ(frame().fileActions().actions().size(), size_t{FileActions::kMaxFileActions});
  EXPECT_NE(ReadFile(root / "machine" / "events.log")
                .find("FILEACTION TOTAL=250: only the first 100 actions are kept"),
            std::string::npos);
  Click("IDC_NEXT");
  const std::string library = "library\tfile=C:\\Tools\\licence.dll\tfunction=";
  EXPECT_EQ(Launched(LaunchLog()),
            (std::vector<std::string>{library + "CheckLicence\tbuffer=C:\\Tallyo\\\tresult=0",
                                      library + "Missing\tbuffer=C:\\Tallyo\\\tresult=not found",
                                      library + "Refuse\tbuffer=C:\\Tallyo\\\tresult=1"}));
  // Cancelled as "CancelInstall();" does: the completion page, and nothing
  // after the library ran.
  EXPECT_EQ(Shown(), "complete.lcd");
  EXPECT_EQ(frame().context().state.skipToEnd, kSet);
  EXPECT_EQ(frame().context().state.closing, kSet);
  Click("IDC_FINISH");
  EXPECT_EQ(application->Run(), kExitCancelled);
  EXPECT_EQ(frame().context().outcome.reason(), "a file action's library returned 1");
}

TEST_F(FileActionTest, FinishActionsRunAfterTheInstallationWithTheRunFolderKept) {
  Start(std::string(kPages) + "[FILEACTION]\r\nTOTAL=1\r\n" +
            Action(0, "C:\\Tools\\after.exe", "/done", "After Click Finish Button",
                   "H{}=Yes;L{}=255"),
        [&] { Tool("after.exe"); });
  EXPECT_EQ(frame().context().state.finishActionsPending, kSet);
  Click("IDC_NEXT");
  Click("IDC_NEXT");
  Click("IDC_NEXT");
  PumpUntilShown("complete.lcd");
  EXPECT_EQ(frame().context().state.skipToEnd, -1);
  // The engine left the temporary files for the action.
  EXPECT_TRUE(RunFolderExists());
  EXPECT_EQ(LaunchLog(), "");
  Click("IDC_FINISH");
  EXPECT_EQ(Launched(LaunchLog()),
            (std::vector<std::string>{
                "start\t#1\tprogram=C:\\Tools\\after.exe\targs=/done\tfolder=\tshow=1",
                "wait\t#1\texit=0"}));
  EXPECT_EQ(application->Run(), 0);
  EXPECT_FALSE(RunFolderExists());
}

TEST_F(FileActionTest, AHiddenRunRunsEveryActionAtTheEnd) {
  Start(std::string(kPages) + "[BUILDING]\r\n2=Yes\r\n[FILEACTION]\r\nTOTAL=2\r\n" +
            Action(0, "C:\\Tools\\welcome.exe", "", "Install Welcome", "G{}=Yes;L{}=255") +
            Action(1, "C:\\Tools\\complete.exe", "", "Setup Complete"),
        [&] {
          Tool("welcome.exe");
          Tool("complete.exe");
        });
  EXPECT_EQ(application->Run(), 0);
  // The first page's action ran once when the run started; the one of a
  // page never shown ran at the end.
  EXPECT_EQ(Launched(LaunchLog()), (std::vector<std::string>{Shell("C:\\Tools\\welcome.exe"),
                                                             Shell("C:\\Tools\\complete.exe")}));
  EXPECT_FALSE(RunFolderExists());
}

TEST_F(FileActionTest, AFailedCopyAsksWithTheSetupErrorBoxRetryFirst) {
  Theme("setuperror.lcd",
        "[MAINWINDOW]\ncaption=Error\nwidth=400\nheight=150\n[INFO]\nTOTAL=3\n"
        "0=0,10,10,80,24,BUTTON,,0,3000\n1=1,100,10,80,24,BUTTON,,0,3001\n"
        "2=2,190,10,80,24,BUTTON,,0,3002\n[DADOS]\n3000,0=Name|IDRETRY|0\n"
        "3000,1=Caption|&Nochmal|0\n3001,0=Name|IDIGNORE|0\n3001,1=Caption|&Weiter|0\n"
        "3002,0=Name|IDCANCEL|0\n3002,1=Caption|Abbrechen|0\n");
  Start(kPages, [&] {
    AddScript("data.nsx",
              "a.txt\r\nDestination Computer\\<InstallDir>*0*0*0|\r\n"
              "b.txt\r\nDestination Computer\\<InstallDir>*0*0*0|\r\n");
    WriteFile(root / "media" / "DiskImage1" / "F0_a.txt", "A");
    WriteFile(root / "media" / "DiskImage1" / "F1_b.txt", "B");
    // A folder where the file goes: the copy cannot replace it.
    fs::create_directories(DriveC() / "Tallyo" / "a.txt");
  });
  std::vector<platform::DialogSpec> asked;
  machine->widgets().SetDialogAnswerer([&](const platform::DialogSpec& dialog) {
    asked.push_back(dialog);
    return std::optional<int>(pages::CErrorSetup::kIgnoreButton);
  });
  Click("IDC_NEXT");
  Click("IDC_NEXT");
  Click("IDC_NEXT");
  PumpUntilShown("complete.lcd");
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].text,
            "Quillon can't copy the file:\r\nC:\\Tallyo\\a.txt\r\nWhat you would "
            "like to do ?");
  EXPECT_EQ(asked[0].defaultId, pages::CErrorSetup::kRetryButton);
  ASSERT_EQ(asked[0].buttons.size(), 3u);
  EXPECT_EQ(asked[0].buttons[0].label, "&Nochmal");
  EXPECT_EQ(asked[0].buttons[1].label, "&Weiter");
  EXPECT_EQ(asked[0].buttons[2].label, "Abbrechen");
  EXPECT_TRUE(prompts.empty());  // no system box
  // Ignore went on with the next file and the run finished.
  EXPECT_EQ(ReadFile(DriveC() / "Tallyo" / "b.txt"), "B");
  EXPECT_EQ(frame().context().state.skipToEnd, -1);
}

}  // namespace app::test
