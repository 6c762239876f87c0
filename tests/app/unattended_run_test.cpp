// Unattended runs on sim: a silent run that shows no page and takes the
// answer file's answers as the pages would have, a silent run that would
// have waited for a person failing at once, and every bad switch or answer
// ending the run with 1603 before anything is done.
#include "app/command_line.h"
#include "frame_fixture.h"
#include "pages/cancel_setup.h"

namespace app::test {

namespace {

const char kPages[] =
    "[DIALOGLIST]\r\nTOTAL1=9\r\nW0=welcome.lcd\r\nW1=license.lcd\r\nW2=customer.lcd\r\n"
    "W3=destination.lcd\r\nW4=setuptype.lcd\r\nW5=customsetup.lcd\r\nW6=ready.lcd\r\n"
    "W7=progress.lcd\r\nW8=complete.lcd\r\nCT17=HKEY_CURRENT_USER\r\n"
    "CT18=Software\\<ProductName>\r\n"
    "[SETUPTYPE]\r\nTOTAL=2\r\nFeatureName0=Program\r\nDescription0=The program.\r\n"
    "FeatureName1=Templates\r\nDescription1=Ready-made notes.\r\n"
    "[SETUPFEATURES]\r\nTOTAL=2\r\n0=Program\r\n1=Templates\r\n";

const char kLocked[] = "[PASSWORD]\r\na1=Yes\r\na2=Use Single Password\r\na3=letmein\r\n";

class UnattendedRunTest : public FrameTest {
 protected:
  // Starts with this command line; `answers` goes to C:\answers.ini first.
  CMainFrame& StartWith(const std::string& commandLine, const std::string& script,
                        const std::string& answers = "") {
    application.reset();
    machine.reset();
    prompts.clear();
    options = ParseCommandLine(commandLine);
    return Start(script, [&] {
      if (!answers.empty()) WriteFile(DriveC() / "answers.ini", answers);
    });
  }
  // The message loop until the run ends; its exit status.
  int RunToEnd() { return application->Run(); }
  // The run log's text, wherever the run put it (opened on C: when the run
  // had not opened it).
  std::string RunLog() {
    SetupLog& log = frame().context().log;
    if (log.path().empty()) log.Open("C:\\setup.log");
    return ReadFile(machine->platform().files.NativePath(log.path()));
  }
  std::string Registry(const std::string& value) {
    return machine->platform().registry.GetString(platform::RegRoot::kCurrentUser,
                                                  "Software\\Tallyo Notes", value);
  }
};

}  // namespace

TEST_F(UnattendedRunTest, SilentRunTakesTheAnswersAsThePagesWouldAndShowsNoPage) {
  // The setup asks for its language: the answer file's replaces the page.
  appInfo += "METHOD=Ask User\r\n";
  WriteFile(root / "media" / "French.lan", "[SetupCompleteSuccess]\n6=Lancer Tallyo\n");
  CMainFrame& run =
      StartWith("/S /ANSWERS=C:\\answers.ini /LOG=C:\\setup.log /D=C:\\Else where", kPages,
                "[Setup]\r\nUserName=Robin Ash\r\nOrganization=Ash & Co\r\n"
                "AllUsers=No\r\nInstallDir=C:\\Not This\r\nSetupType=Custom\r\nLanguage=French\r\n"
                "[Features]\r\nTemplates=No\r\n");
  // Straight to the installation, hidden: no page of the list appeared.
  EXPECT_EQ(Page().layoutName(), "progress.lcd");
  EXPECT_EQ(Shown(), "(hidden)");
  const RunContext& context = run.context();
  EXPECT_EQ(context.state.languageFile, context.folders.currentDirectory + "French.lan");
  // The command line's folder is the more particular one.
  EXPECT_EQ(context.folders.installDir, "C:\\Else where\\");
  EXPECT_EQ(context.state.product.allUsers, kClear);
  EXPECT_EQ(context.state.setupTypeChoice, kSetupTypeCustom);
  EXPECT_FALSE(context.features.IsFeatureSelected("Templates"));
  EXPECT_TRUE(context.features.IsFeatureSelected("Program"));
  // The customer page is in the list: its details are recorded as the page
  // records them.
  EXPECT_EQ(run.ExpandMacros("<UserName>/<CompanyName>"), "Robin Ash/Ash & Co");
  EXPECT_EQ(Registry("<UserName>"), "Robin Ash");
  EXPECT_EQ(Registry("<CompanyName>"), "Ash & Co");
  EXPECT_NE(ReadFile(DriveC() / "WINDOWS" / "userinfo.ini").find("D1=Robin Ash"),
            std::string::npos);

  const uint64_t installStarts = machine->ui().NowMs();
  EXPECT_EQ(RunToEnd(), kExitInstalled);
  // The pauses that let a person see the progress and completion pages
  // (300 and 400 ms) are not taken: nobody is there. The engine's
  // one-second status tick is all the virtual clock moves by (1,700 ms with
  // the pauses).
  EXPECT_LT(machine->ui().NowMs() - installStarts, 1300u);
  EXPECT_EQ(context.outcome.status(), kExitInstalled);
  EXPECT_TRUE(prompts.empty());
  EXPECT_TRUE(dialogs.empty());
  const std::string log = ReadFile(DriveC() / "setup.log");  // where /LOG= put it
  EXPECT_NE(log.find("Silent run: no page is shown"), std::string::npos) << log;
  EXPECT_NE(log.find("Installation folder: C:\\Else where\\ (from the command line)"),
            std::string::npos)
      << log;
  EXPECT_NE(log.find("Templates: left out (from the answer file)"), std::string::npos) << log;
}

TEST_F(UnattendedRunTest, AnInteractiveRunShowsTheAnswersAndSavesWhatThePersonChose) {
  StartWith("/answers=C:\\answers.ini /SaveAnswers=C:\\saved.ini", kPages,
            "[Setup]\r\nUserName=Robin Ash\r\nOrganization=Ash & Co\r\n"
            "InstallDir=C:\\Tools\\Tallyo\r\nSetupType=Custom\r\nLaunchProgram=No\r\n"
            "[Features]\r\nTemplates=No\r\n");
  ASSERT_EQ(Shown(), "welcome.lcd");
  Click("IDC_NEXT");
  Click("IDC_ACCEPTLICENSE");
  Click("IDC_NEXT");
  ASSERT_EQ(Shown(), "customer.lcd");
  EXPECT_EQ(Model("IDC_USERNAME").text, "Robin Ash");
  EXPECT_EQ(Model("IDC_ORGANIZATION").text, "Ash & Co");
  machine->widgets().SetText(Page().WindowByName("IDC_ORGANIZATION"), "Oak Ltd");  // changed
  Click("IDC_NEXT");
  ASSERT_EQ(Shown(), "destination.lcd");
  EXPECT_EQ(Model("IDC_INSTALLDIR").text, "C:\\Tools\\Tallyo\\");
  Click("IDC_NEXT");
  ASSERT_EQ(Shown(), "setuptype.lcd");
  EXPECT_EQ(Model("IDC_CUSTOM").check, platform::kChecked);
  Click("IDC_NEXT");
  ASSERT_EQ(Shown(), "customsetup.lcd");
  EXPECT_FALSE(frame().context().features.IsFeatureSelected("Templates"));
  Click("IDC_NEXT");
  Click("IDC_NEXT");  // ready: install
  PumpUntilShown("complete.lcd");
  EXPECT_EQ(Model("IDC_LAUNCHFILE").check, platform::kUnchecked);  // as answered
  EXPECT_EQ(Model("IDC_LAUNCHREADME").check, platform::kChecked);  // the page's own
  Click("IDC_FINISH");
  EXPECT_EQ(RunToEnd(), kExitInstalled);
  const std::string saved = ReadFile(DriveC() / "saved.ini");
  for (const char* line :
       {"UserName=Robin Ash\r\n", "Organization=Oak Ltd\r\n", "InstallDir=C:\\Tools\\Tallyo\\\r\n",
        "SetupType=Custom\r\n", "LaunchProgram=No\r\n", "ShowReadme=Yes\r\n", "Program=Yes\r\n",
        "Templates=No\r\n"})
    EXPECT_NE(saved.find(line), std::string::npos) << line << " in\n" << saved;
  EXPECT_EQ(saved.find("Password"), std::string::npos);
}

TEST_F(UnattendedRunTest, ALockedSilentRunEndsAtOnceWithoutItsPasswordAndGoesOnWithIt) {
  StartWith("/S", kPages + std::string(kLocked));
  EXPECT_EQ(frame().currentPage(), nullptr);  // no password page
  EXPECT_EQ(RunToEnd(), kExitFailed);
  EXPECT_TRUE(prompts.empty());
  EXPECT_NE(
      RunLog().find("The run failed (1603): The setup is locked by a password and no answer file "
                    "gives it: a silent run cannot ask"),
      std::string::npos);

  // Wrong, from the answer file in an interactive run: said, and no page.
  StartWith("/ANSWERS=C:\\answers.ini", kPages + std::string(kLocked),
            "[Setup]\r\nPassword=guess\r\n");
  EXPECT_EQ(frame().currentPage(), nullptr);
  EXPECT_EQ(RunToEnd(), kExitFailed);
  ASSERT_EQ(prompts.size(), 1u);
  EXPECT_NE(prompts[0].find("the answer file's password was not accepted"), std::string::npos);
  EXPECT_EQ(RunLog().find("guess"), std::string::npos) << "the password is never logged";

  StartWith("/S /ANSWERS=C:\\answers.ini", kPages + std::string(kLocked),
            "[Setup]\r\nPassword=letmein\r\n");
  EXPECT_EQ(Page().layoutName(), "progress.lcd");
  EXPECT_EQ(RunToEnd(), kExitInstalled);
  EXPECT_TRUE(prompts.empty());
}

TEST_F(UnattendedRunTest, BadSwitchesAndAnswersEndTheRunBeforeAnythingIsDone) {
  appInfo += "METHOD=Ask User\r\n";  // a language is asked for, and none is there
  const struct {
    const char* commandLine;
    const char* answers;
    const char* why;
  } kCases[] = {
      {"/S /BOGUS", "", "The switch /BOGUS is not known."},
      {"/S /D=C:\\bad|name", "", "The installation folder C:\\bad|name from the command line"},
      {"/S /D=Q:\\Tallyo", "", "can not be created: there is no drive Q:"},
      {"/S /ANSWERS=C:\\missing.ini", "", "cannot read the answer file C:\\missing.ini"},
      {"/S /ANSWERS=C:\\answers.ini", "[Setup]\r\nSerial=12345\r\n",
       "line 2: unknown key Serial in [Setup]"},
      {"/S /ANSWERS=C:\\answers.ini", "[Features]\r\nPrograms=Yes\r\n",
       "names the feature \"Programs\", which this setup does not have"},
      {"/S /ANSWERS=C:\\answers.ini", "[Setup]\r\nInstallDir=C:\\Tools\\.\\x\r\n",
       "The installation folder C:\\Tools\\.\\x from the answer file"},
      {"/S /ANSWERS=C:\\answers.ini", "[Setup]\r\nLanguage=German\r\n",
       "names the language \"German\", which this setup does not have"},
      {"/S /ANSWERS=C:\\answers.ini", "[Setup]\r\nUserName=x\r\n[Setup]\r\nUserName=y\r\n",
       "line 4: UserName given twice"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.commandLine + std::string(" ") + c.answers);
    StartWith(c.commandLine, kPages, c.answers);
    EXPECT_EQ(frame().currentPage(), nullptr);
    EXPECT_EQ(frame().sequence().count(), 0) << "the start sequence never began";
    EXPECT_EQ(RunToEnd(), kExitFailed);
    EXPECT_EQ(frame().context().outcome.status(), kExitFailed);
    EXPECT_NE(frame().context().outcome.reason().find(c.why), std::string::npos)
        << frame().context().outcome.reason();
    EXPECT_TRUE(prompts.empty()) << "a silent run shows no box";
    EXPECT_NE(RunLog().find(c.why), std::string::npos);
  }
  // With a person there, the box names the switch.
  StartWith("/bogus /S=2", kPages);
  EXPECT_EQ(RunToEnd(), kExitFailed);
  ASSERT_EQ(prompts.size(), 1u);
  EXPECT_EQ(
      prompts[0].rfind(std::string(pages::kSetupCaption) + "|The switch /bogus is not known.", 0),
      0u)
      << prompts[0];
}

}  // namespace app::test
