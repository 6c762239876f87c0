// Start-up on a simulated machine: run folders, theme preparation, script
// decryption and the product settings.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <sstream>
#include <stdexcept>

#include "app/background.h"
#include "app/main_frame.h"
#include "app/quillon_setup_app.h"
#include "app/run_folders.h"
#include "app/setup_data.h"
#include "container/engine_key.h"
#include "platform/sim/sim_machine.h"
#include "support/host_files.h"
#include "support/scratch_machine.h"
#include "support/sim_run_hooks.h"

namespace fs = std::filesystem;
using namespace app;
using testsupport::ReadFile;
using testsupport::Terminated;
using testsupport::WriteFile;

namespace {

// Each test gets a fresh scratch folder whose media subfolder the simulated machine sees as drive
// D:, where scripts are read from. The folder is deleted on teardown.
class StartupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root = testsupport::MakeScratchFolder();
    fs::create_directories(root / "media");
  }
  void TearDown() override { fs::remove_all(root); }

  // Encrypts a plain script into the media as the packager does.
  void AddScript(const std::string& name, const std::string& plain) {
    // The plain text goes to a temporary file outside media, and only the encrypted copy lands in
    // media under the given name.
    WriteFile(root / "plain.tmp", plain);
    container::CRijndaelFILE cipher;
    InitEngineKey(cipher);
    cipher.EncryptContainer((root / "plain.tmp").string(), (root / "media" / name).string());
  }

  // Opens the machine lazily, once per test. Later calls return the same machine and ignore their
  // arguments, so the first call's profile and writableMedia hold for the rest of the test.
  platform::sim::SimMachine& Machine(const std::string& profile = "xp",
                                     bool writableMedia = false) {
    if (!machine) {
      machine = testsupport::OpenMachineIn(root, profile, false, writableMedia);
      if (!machine) throw std::runtime_error("no machine");
      // Terminate calls become Terminated exceptions, and message-box texts are collected in
      // prompts, each answered with boxAnswer.
      testsupport::ThrowOnTerminate(*machine);
      prompts.clear();
      testsupport::RecordPrompts(*machine, prompts, boxAnswer);
    }
    return *machine;
  }

  fs::path root;
  std::unique_ptr<platform::sim::SimMachine> machine;
  std::vector<std::string> prompts;
  // Every recorded message box is answered OK.
  const std::optional<int> boxAnswer = platform::kIdOk;
};

// Shared script: product name, version, code, an install folder built from <ProgramFilesFolder>,
// a19, two DIALOGLIST flags and a split build. It feeds the settings checks in
// ProductSettingsAndMediaFlags.
const char kScript[] =
    "[APPINFO]\r\na1=Tallyo Notes\r\na2=2.4.1\r\na3={1234}\r\na4=<ProgramFilesFolder>\\Tallyo\r\n"
    "a19=Brightwater\r\n[DIALOGLIST]\r\nCT9=No\r\nCT14=Yes\r\n[BUILDING]\r\nCURRENTBUILD=Split "
    "Files\r\n";

}  // namespace

// The media is the root of D:, so the current directory and drive coincide, and the theme folder
// and language file sit directly under D:\. The run folder name is eight characters beginning
// "qn".
TEST_F(StartupTest, RunFoldersFromADriveRootSetupFolder) {
  auto& m = Machine();
  RunContext run(m.platform());
  SetupState& state = run.state;
  PrepareRunFolders(run);
  EXPECT_EQ(run.folders.currentDirectory, "D:\\");  // no second backslash at a drive root
  EXPECT_EQ(run.folders.currentDrive, "D:\\");
  EXPECT_EQ(run.folders.windowsFolder, "C:\\WINDOWS");
  EXPECT_EQ(run.folders.windowsVolume, "C:");
  EXPECT_EQ(run.folders.systemFolder, "C:\\WINDOWS\\system32\\");
  EXPECT_EQ(state.themeFolder, "D:\\theme\\");
  EXPECT_EQ(state.languageFile, "D:\\language.lan");
  ASSERT_EQ(state.runFolderName.size(), 8u);
  EXPECT_EQ(state.runFolderName.substr(0, 2), "qn");
}

// On the first start the theme folder is absent, so the "^!"-marked files move into it with every
// marker dropped; "^!logo^!.bmp" becomes logo.bmp.
TEST_F(StartupTest, ThemeFilesMoveOnlyWhenTheThemeFolderWasAbsent) {
  WriteFile(root / "media" / "^!welcome.lcd", "page");
  WriteFile(root / "media" / "^!logo^!.bmp", "bmp");
  {
    // A setup folder copied to a hard disk: a CD could not be written.
    RunContext run(Machine("xp", /*writableMedia=*/true).platform());
    PrepareRunFolders(run);
  }
  EXPECT_EQ(ReadFile(root / "media" / "theme" / "welcome.lcd"), "page");
  EXPECT_TRUE(fs::exists(root / "media" / "theme" / "logo.bmp"));
  EXPECT_FALSE(fs::exists(root / "media" / "^!welcome.lcd"));

  WriteFile(root / "media" / "^!later.lcd", "x");
  // Machine() returns the writable machine already opened. later.lcd therefore stays put only
  // because the theme folder now exists.
  RunContext again(Machine().platform());
  PrepareRunFolders(again);
  EXPECT_TRUE(fs::exists(root / "media" / "^!later.lcd"));
  EXPECT_FALSE(fs::exists(root / "media" / "theme" / "later.lcd"));
}

// LoadScriptFiles returns 1 on success. Both scripts are decrypted into the run folder, which is
// the temp folder plus the run folder name plus a backslash.
TEST_F(StartupTest, ScriptsAreDecryptedIntoTheRunFolder) {
  AddScript("setup.nsx", kScript);
  AddScript("data.nsx", "a.txt\r\nrecord\r\n");
  auto& m = Machine();
  RunContext run(m.platform());
  SetupState& state = run.state;
  PrepareRunFolders(run);
  container::CRijndaelFILE cipher(&m.platform().files);
  ASSERT_EQ(LoadScriptFiles(run, cipher), 1);
  EXPECT_EQ(state.runFolder, run.folders.tempFolder + state.runFolderName + "\\");
  std::string plain = ReadFile(m.files().HostPath(state.scriptFile));
  // sizeof kScript counts the terminating NUL, hence the - 1.
  EXPECT_EQ(plain.substr(0, sizeof kScript - 1), kScript);  // then zero padding
  EXPECT_EQ(plain.size() % 16, 0u);
  EXPECT_TRUE(m.platform().files.Exists(state.dataScriptFile));
}

// ReadSystemFolders runs before ReadProductSettings, as in every test here that checks folders.
// The install folder from a4 expands to C:\Program Files\Tallyo\, with the trailing backslash
// added.
TEST_F(StartupTest, ProductSettingsAndMediaFlags) {
  AddScript("setup.nsx", kScript);
  AddScript("data.nsx", "");
  auto& m = Machine();
  RunContext run(m.platform());
  SetupState& state = run.state;
  PrepareRunFolders(run);
  container::CRijndaelFILE cipher(&m.platform().files);
  ASSERT_EQ(LoadScriptFiles(run, cipher), 1);
  ReadSystemFolders(run);
  ReadProductSettings(run);
  EXPECT_EQ(state.product.allUsers, kSet);  // a8 missing: all users
  EXPECT_EQ(run.folders.programsMenu,
            "C:\\Documents and Settings\\All Users\\Start Menu\\Programs");
  EXPECT_EQ(run.folders.installDir, "C:\\Program Files\\Tallyo\\");
  EXPECT_EQ(run.folders.defaultInstallDir, run.folders.installDir);
  EXPECT_EQ(run.folders.companyName, "Contoso Tools");
  EXPECT_EQ(state.product.launchProgramBox, kClear);
  EXPECT_EQ(state.product.showReadmeBox, kSet);
  EXPECT_EQ(state.product.restartRequired, kSet);
  EXPECT_EQ(state.splitBuild, kSet);
  EXPECT_EQ(state.diskImageMedia, kSet);
}

// Emptying both the registry value and PROGRAMFILES sets both flags and shows one prompt, but the
// run continues. a8=Per-User puts the programs menu in the user's profile.
TEST_F(StartupTest, MissingProgramFilesEverywhereIsToldAndTheRunGoesOn) {
  AddScript("setup.nsx", "[APPINFO]\r\na1=Harbor Meeting\r\na8=Per-User\r\n");
  AddScript("data.nsx", "");
  auto& m = Machine();
  m.registry().DeleteValue(platform::RegRoot::kLocalMachine,
                           "SOFTWARE\\Microsoft\\Windows\\CurrentVersion", "ProgramFilesDir");
  m.system().SetEnvironment("PROGRAMFILES", "");
  RunContext run(m.platform());
  SetupState& state = run.state;
  PrepareRunFolders(run);
  container::CRijndaelFILE cipher(&m.platform().files);
  ASSERT_EQ(LoadScriptFiles(run, cipher), 1);
  ReadSystemFolders(run);
  EXPECT_EQ(state.product.allUsers, kClear);
  EXPECT_EQ(run.folders.programsMenu, "C:\\Documents and Settings\\Alice\\Start Menu\\Programs");
  EXPECT_EQ(state.noProgramFilesValue, kSet);
  EXPECT_EQ(state.noProgramFilesFolder, kSet);
  ASSERT_EQ(prompts.size(), 1u);
  EXPECT_EQ(prompts[0], "|You don't have permission to run setup in this computer...");
  ReadProductSettings(run);
  // No a4: the empty folder gets its backslash and replaces the fixed one.
  EXPECT_EQ(run.folders.installDir, "\\");
}

// Only setup.nsx is present, so InitInstance shows the missing-files message and terminates.
TEST_F(StartupTest, MissingDataScriptShowsTheMessageAndEnds) {
  AddScript("setup.nsx", kScript);
  auto& m = Machine();
  CQuillonSetupApp application(m.platform());
  EXPECT_THROW(application.InitInstance(), Terminated);
  ASSERT_EQ(prompts.size(), 1u);
  EXPECT_EQ(prompts[0],
            "|Sorry, Quillon can't find data files.\r\nsetup.nsx and data.nsx\r\nThese files "
            "must be in the same directory of setup.exe");
}

TEST_F(StartupTest, DamagedScriptIsReportedWithTheContainerTextAndEnds) {
  AddScript("setup.nsx", kScript);
  AddScript("data.nsx", "x");
  std::string bytes = ReadFile(root / "media" / "setup.nsx");
  bytes[3] ^= 0x55;  // the key signature no longer matches
  WriteFile(root / "media" / "setup.nsx", bytes);
  auto& m = Machine();
  CQuillonSetupApp application(m.platform());
  EXPECT_THROW(application.InitInstance(), Terminated);
  ASSERT_EQ(prompts.size(), 1u);
  EXPECT_EQ(prompts[0], "|FileCrypt ERROR: File D:\\setup.nsx cannot be Correctly Decrypted!");
}

// The machine is opened once to create its folder, then reset so machine.ini can be edited. A
// ParleyClass window is added and the machine reopened with monitoring on. The start must ask that
// window to close and log its steps.
TEST_F(StartupTest, ASiblingIsAskedToCloseAndTheStartIsLogged) {
  AddScript("setup.nsx", kScript);
  AddScript("data.nsx", "");
  fs::create_directories(root / "machine");
  {
    auto& m = Machine();
    (void)m;
  }
  machine.reset();
  std::string config = ReadFile(root / "machine" / "machine.ini");
  // 10 is the length of "[machine]\n", so the new line goes right after the section header.
  config.insert(config.find("[machine]\n") + 10, "window=ParleyClass\n");
  WriteFile(root / "machine" / "machine.ini", config);
  machine = testsupport::OpenMachineIn(root, "xp", /*monitor=*/true);
  ASSERT_TRUE(machine);
  CQuillonSetupApp application(machine->platform());
  ASSERT_TRUE(application.InitInstance());
  // The start ends with the first page on screen, waiting for the user.
  ASSERT_NE(application.frame()->currentPage(), nullptr);
  EXPECT_TRUE(machine->widgets().IsVisible(application.frame()->currentPage()->hwnd()));
  std::string launched = testsupport::LaunchLog(*machine);
  EXPECT_NE(launched.find("close\tclass=ParleyClass"), std::string::npos) << launched;
  std::string events = ReadFile(root / "machine" / "events.log");
  std::vector<std::string> texts;
  std::istringstream lines(events);
  for (std::string line; std::getline(lines, line);)
    texts.push_back(line.substr(12, line.size() - 13));  // strip "(hh:mm:ss) -" and "*"
  // The run log's file comes first, named with its folder.
  ASSERT_FALSE(texts.empty());
  EXPECT_EQ(texts[0].rfind("Setup log: C:\\Documents and Settings\\Alice\\Local "
                           "Settings\\Temp\\Setup Log Tallyo Notes 2",
                           0),
            0u)
      << texts[0];
  texts.erase(texts.begin());
  // The remaining start markers in order, ending with 15 once the first page is shown.
  std::vector<std::string> expected = {
      "1",           "2",      "3",  "4",  "5",
      "6",           "a7",     "a8", "a9", "a10",
      "a11",         "a12",    "13", "14", "HERE NO SHOW NEXT DIALOG",
      "D:\\theme\\", "SAINDO", "15"};
  EXPECT_EQ(texts, expected);
}

// Only upper-case texts map: 0xFF to 255, 0x80 to 128 and 0xC0 to 192. Any other text, including
// 0x40 and lower-case 0xff, gives 0.
TEST(BackgroundColor, ComponentsMapByTheirExactText) {
  EXPECT_EQ(BackgroundColorComponent("0xFF"), 255);
  EXPECT_EQ(BackgroundColorComponent("0xff"), 0);  // lower case is not recognised
  EXPECT_EQ(BackgroundColorComponent("0x40"), 0);
  EXPECT_EQ(BackgroundColorComponent("0x80"), 128);
  EXPECT_EQ(BackgroundColorComponent("0xC0"), 192);
  EXPECT_EQ(BackgroundColorComponent("0x00"), 0);
}

TEST_F(StartupTest, StartReadsConditionsAndFeaturesAndExpandsWithTheFrameRules) {
  // With DiskImage1 present the start finds nothing to unpack and reaches the first page.
  fs::create_directories(root / "media" / "DiskImage1");  // nothing to unpack at the start
  AddScript(
      "setup.nsx",
      "[APPINFO]\r\na1=Tallyo\r\na4=<ProgramFilesFolder>\\[ProductName]\r\n"
      "[CONDITIONS]\r\nTOTAL=2\r\nA0=IsXP\r\nB0=<WindowsFolder>\r\nC0===\r\nD0=C:\\WINDOWS\r\n"
      "A1=Never\r\nB1=1\r\nC1=>\r\nD1=2\r\n"
      "[SETUPTYPE]\r\nTOTAL=2\r\n0=Core\r\n1=Help\r\n"
      "[SETUPTYPEKEYS]\r\nTOTAL=2\r\n0=Setup Types\\Minimal\\Core\r\n"
      "1=Setup Types\\Typical\\Help\r\n");
  AddScript("data.nsx", "");
  auto& m = Machine();
  CQuillonSetupApp application(m.platform());
  ASSERT_TRUE(application.InitInstance());
  CMainFrame& frame = *application.frame();
  // "[...]" stands for "<...>" only in the frame and only beside a real macro.
  EXPECT_EQ(frame.context().folders.installDir, "C:\\Program Files\\Tallyo\\");
  EXPECT_EQ(frame.ExpandMacros("[ProductName] <UserName>"), "Tallyo Alice");
  EXPECT_EQ(frame.ExpandMacros("[ProductName]"), "[ProductName]");
  ASSERT_EQ(frame.context().conditions.size(), 2u);
  EXPECT_EQ(frame.context().conditions.records()[0].name, "IsXP");
  // The minimal list takes the feature names whose SETUPTYPEKEYS path lies under Minimal, each
  // followed by a semicolon.
  EXPECT_EQ(frame.context().features.minimalList(), "Core;");
  EXPECT_TRUE(frame.context().features.InMinimalList("Core"));
  EXPECT_FALSE(frame.context().features.InMinimalList("Help"));
}

// Without a payload to unpack from, InitInstance terminates before any page.
TEST_F(StartupTest, CompressedMediaWithoutItsPayloadEndsAtTheStartPage) {
  AddScript("setup.nsx", "[APPINFO]\r\na1=Tallyo\r\n");
  AddScript("data.nsx", "");
  auto& m = Machine();
  CQuillonSetupApp application(m.platform());
  // No file1.cab and no DiskImage1: the support files cannot be unpacked.
  EXPECT_THROW(application.InitInstance(), Terminated);
}

TEST_F(StartupTest, SplashOnDiskImageMediaHandsOverToTheFirstPageThroughTimer3) {
  fs::create_directories(root / "media" / "DiskImage1");
  // A 54-byte file, the size of a bitmap file header plus its info header, beginning "BM".
  WriteFile(root / "media" / "setup.bmp", std::string("BM") + std::string(52, '\0'));
  AddScript("setup.nsx",
            "[SPLASH]\r\na1=Yes\r\na2=splash.bmp\r\na3=2\r\n[BACKGROUND]\r\n0=1\r\n1=Tallyo\r\n"
            "[DIALOGLIST]\r\nTOTAL1=1\r\nW0=welcome.lcd\r\n");
  AddScript("data.nsx", "");
  auto& m = Machine();
  CQuillonSetupApp application(m.platform());
  ASSERT_TRUE(application.InitInstance());
  CMainFrame& frame = *application.frame();
  EXPECT_EQ(frame.context().state.splashShown, kSet);
  ASSERT_NE(frame.splash(), nullptr);
  EXPECT_EQ(frame.splash()->picturePath(), "D:\\setup.bmp");
  // While the splash is up no page is shown; the background is.
  EXPECT_EQ(frame.currentPage(), nullptr);
  EXPECT_TRUE(m.backdrop().IsShown());
  EXPECT_EQ(m.backdrop().texts().at(0).text, "Tallyo");
  // Pumps the simulated message loop until the splash hands over to a page, at which point
  // splashDone must be set.
  ASSERT_TRUE(m.ui().PumpUntil([&] { return frame.currentPage() != nullptr; }));
  EXPECT_EQ(frame.context().state.splashDone, kSet);
  EXPECT_EQ(frame.currentPage()->layoutName(), "welcome.lcd");
}

// A lower-case "yes" in a1 together with a5=No opens neither a splash nor a backdrop.
TEST_F(StartupTest, NoSplashKeysOpenNoSplash) {
  AddScript("setup.nsx", "[SPLASH]\r\na1=yes\r\na5=No\r\n");
  AddScript("data.nsx", "");
  fs::create_directories(root / "media" / "DiskImage1");
  auto& m = Machine();
  CQuillonSetupApp application(m.platform());
  ASSERT_TRUE(application.InitInstance());
  EXPECT_EQ(application.frame()->splash(), nullptr);
  EXPECT_NE(application.frame()->context().state.splashShown, kSet);
  EXPECT_FALSE(m.backdrop().IsShown());
}
