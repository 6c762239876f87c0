// The installation mode on simulated machines: an upgrade installs into the
// previous version's folder (recorded at its installation or named by the
// script), and a new installation first removes a registered previous
// version through the maintenance program, without waiting for it.
#include "frame_fixture.h"

namespace app::test {

namespace {

using platform::RegRoot;

// Two pages only: the destination page comes first, so each test can read the folder it offers;
// the completion page follows it.
const char kPages[] = "[DIALOGLIST]\r\nTOTAL1=2\r\nW0=destination.lcd\r\nW1=complete.lcd\r\n";
// Written under the machine root by the Auto-Detect and removal tests; its "{PRODUCT}" part is
// used as it stands, and the same text appears as the product code in the expected launch line
// below.
const char kUninstallKey[] = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\{PRODUCT}";
// The key that the a28 values name after their root, so each case can point at a value under a
// different root.
const char kScriptKey[] = "Software\\Brightwater\\Tallyo";

// Each case gives the registry value a run starts with, the APPINFO lines that say where the
// upgrade folder comes from, and the folder that the destination page must then show.
struct UpgradeCase {
  const char* name;
  const char* mode;  // APPINFO keys after a26=Upgrade
  RegRoot root;
  const char* key;
  const char* value;
  std::string folder;  // the registry holds this
  // "C:\\Tallyo\\" is the script's default folder; a case expects it whenever the recorded value
  // is not taken.
  const char* expected;
};

// 3 + 297 = 300 characters in all; with a28 such a value is not taken (not even cut short), and
// with Auto-Detect it counts as no recorded folder.
const std::string kLongFolder = "C:\\" + std::string(297, 'a');

// Traced cases: "C:\\Old Tallyo" gains a trailing backslash, while "D:\\Apps\\Tallyo\\" is kept as
// is. UserValue has no a27 line, yet its a28 value is still read. A value under the classes root,
// or an a28 without a backslash, leaves the default in place.
const UpgradeCase kUpgrades[] = {
    {"AutoDetectAddsTheBackslash", "a27=Auto-Detect", RegRoot::kLocalMachine, kUninstallKey,
     "LastInstallationPath", "C:\\Old Tallyo", "C:\\Old Tallyo\\"},
    {"MachineValue", "a27=Registry\r\na28=HKEY_LOCAL_MACHINE\\Software\\Brightwater\\Tallyo\\Path",
     RegRoot::kLocalMachine, kScriptKey, "Path", "D:\\Apps\\Tallyo\\", "D:\\Apps\\Tallyo\\"},
    {"UserValue", "a28=HKEY_CURRENT_USER\\Software\\Brightwater\\Tallyo\\Path",
     RegRoot::kCurrentUser, kScriptKey, "Path", "C:\\Users Tallyo", "C:\\Users Tallyo\\"},
    {"ClassesRootIsNotRead", "a28=HKEY_CLASSES_ROOT\\Software\\Brightwater\\Tallyo\\Path",
     RegRoot::kClassesRoot, kScriptKey, "Path", "C:\\Elsewhere", "C:\\Tallyo\\"},
    {"NoBackslashNamesNothing", "a28=Path", RegRoot::kLocalMachine, "", "Path", "C:\\Elsewhere",
     "C:\\Tallyo\\"},
    {"MissingValueKeepsTheDefault",
     "a28=HKEY_LOCAL_MACHINE\\Software\\Brightwater\\Tallyo\\Missing", RegRoot::kLocalMachine,
     kScriptKey, "Path", "C:\\Elsewhere", "C:\\Tallyo\\"},
    {"OverlongValueIsNotCut", "a28=HKEY_LOCAL_MACHINE\\Software\\Brightwater\\Tallyo\\Path",
     RegRoot::kLocalMachine, kScriptKey, "Path", kLongFolder, "C:\\Tallyo\\"},
};

// Parameterized over kUpgrades; the instantiation names each test after the case's name field.
class UpgradeFolderTest : public FrameTest, public ::testing::WithParamInterface<UpgradeCase> {};

using InstallModeTest = FrameTest;

}  // namespace

TEST_P(UpgradeFolderTest, TheWizardOffersThePreviousFolder) {
  const UpgradeCase& c = GetParam();
  // The callback fills the registry before the wizard starts, so the engine finds the value when
  // it picks the folder; the key is created before its value is set.
  Start(std::string("a26=Upgrade\r\n") + c.mode + "\r\n" + kPages, [&] {
    machine->registry().CreateKey(c.root, c.key);
    machine->registry().SetString(c.root, c.key, c.value, c.folder);
  });
  // ASSERT, because the next checks read the model of this page.
  ASSERT_EQ(Shown(), "destination.lcd");
  // The page's edit field and the context must agree on the same folder.
  EXPECT_EQ(Model("IDC_INSTALLDIR").text, c.expected);
  EXPECT_EQ(frame().context().folders.installDir, c.expected);
  // The engine moves paths written with the script's folder to this one.
  EXPECT_EQ(frame().context().folders.defaultInstallDir, "C:\\Tallyo\\");
  // Even a rejected value falls back quietly, with no prompt or dialog.
  EXPECT_TRUE(prompts.empty() && dialogs.empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, UpgradeFolderTest, ::testing::ValuesIn(kUpgrades),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(InstallModeTest, AutoDetectWithoutARecordedFolderEndsTheRun) {
  for (const std::string& recorded : {std::string(), kLongFolder}) {
    // Each pass needs a new machine and empty capture lists, because the first pass ends the run.
    TearDown();
    SetUp();
    prompts.clear();
    dialogs.clear();
    Start(std::string("a26=Upgrade\r\na27=Auto-Detect\r\n") + kPages, [&] {
      machine->registry().CreateKey(RegRoot::kLocalMachine, kUninstallKey);
      machine->registry().SetString(RegRoot::kLocalMachine, kUninstallKey, "LastInstallationPath",
                                    recorded);
    });
    EXPECT_EQ(prompts, std::vector<std::string>{
                           "|Sorry, previous version not found. Installation aborted."});
    // No page is ever created; the message loop then returns the failure status, and still no page
    // exists after it.
    ASSERT_EQ(frame().currentPage(), nullptr);
    EXPECT_EQ(machine->ui().RunMessageLoop(), kExitFailed);
    EXPECT_EQ(frame().currentPage(), nullptr);
  }
}

TEST_F(InstallModeTest, ARegisteredPreviousVersionIsRemovedSilently) {
  for (bool registered : {true, false}) {
    TearDown();
    SetUp();
    prompts.clear();
    dialogs.clear();
    Start(std::string("a26=New Installation\r\na29=Yes\r\n") + kPages, [&] {
      // What the previous installation left: the maintenance program and,
      // unless it was removed, its registration.
      WriteFile(DriveC() / "WINDOWS" / "qnexec.exe", "QN");
      machine->registry().CreateKey(RegRoot::kLocalMachine, kUninstallKey);
      if (registered)
        machine->registry().SetString(RegRoot::kLocalMachine, kUninstallKey, "DisplayName",
                                      "Tallyo Notes 1.0");
    });
    // The wizard goes on while the removal runs.
    EXPECT_EQ(Shown(), "destination.lcd");
    const std::string launched = LaunchLog();
    if (registered) {
      // A shell launch with an empty verb, the program in the Windows folder, a quoted "/S"
      // followed by the product code, and an empty folder.
      EXPECT_NE(launched.find("\tshell\tverb=\tfile=C:\\WINDOWS\\qnexec.exe\targs= \"/S\" "
                              "{PRODUCT}\tfolder=\tshow=10\n"),
                std::string::npos)
          << launched;
      // No "wait" anywhere in the log: the setup does not wait for the removal.
      EXPECT_EQ(launched.find("wait"), std::string::npos);
    } else {
      // Without a DisplayName, nothing at all is started.
      EXPECT_EQ(launched, "");
    }
  }
}

}  // namespace app::test
