/*
 * Checks how LoadMachineFolders fills a FolderSet from a simulated machine profile. The all-users
 * flag picks between shared and per-user shell folders. A missing ProgramFilesDir registry value
 * falls back to the PROGRAMFILES environment variable, and the report records each missing source.
 * Overlong registry values are cut to kMaxValueLength with one log line, and the current directory
 * and drive keep a trailing backslash. Each test builds its own ScratchMachine and stops if
 * sim.ok() fails. The last test feeds every shipped profile through MacroExpander to show the
 * loaded set expands the system folder tokens.
 */
#include "engine/folder_set.h"

#include <gtest/gtest.h>

#include "engine/macros.h"
#include "platform/sim/machine_profiles.h"
#include "support/log_lines.h"
#include "support/scratch_machine.h"

using engine::FolderLoadReport;
using engine::FolderSet;
using engine::LoadMachineFolders;
using platform::RegRoot;

namespace {

// Local-machine key that holds ProgramFilesDir and CommonFilesDir; the tests delete or overwrite
// values there to steer the loader.
const char kCurrentVersion[] = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion";

TEST(FolderSet, XpAllUsers) {
  testsupport::ScratchMachine sim("xp");
  ASSERT_TRUE(sim.ok());
  FolderLoadReport report;
  // true asks for the all-users folders; with the registry value present, both report flags stay
  // false.
  FolderSet f = LoadMachineFolders(sim.platform(), true, &report);
  EXPECT_FALSE(report.noProgramFilesRegistryValue);
  EXPECT_FALSE(report.noProgramFiles);
  EXPECT_EQ(f.programFiles, "C:\\Program Files");
  EXPECT_EQ(f.commonFiles, "C:\\Program Files\\Common Files");
  EXPECT_EQ(f.windowsFolder, "C:\\WINDOWS");
  EXPECT_EQ(f.windowsVolume, "C:");
  // The system and temp folders keep a trailing backslash, while the Windows folder and Program
  // Files do not.
  EXPECT_EQ(f.systemFolder, "C:\\WINDOWS\\system32\\");
  EXPECT_EQ(f.tempFolder, "C:\\Documents and Settings\\Alice\\Local Settings\\Temp\\");
  // The media is mounted as D: and is the current directory: a drive root.
  EXPECT_EQ(f.currentDirectory, "D:\\");
  EXPECT_EQ(f.currentDrive, "D:\\");
  // In all-users mode these shell folders come from the shared profile rather than the user's own.
  const std::string all = "C:\\Documents and Settings\\All Users";
  EXPECT_EQ(f.favorites, all + "\\Favorites");
  EXPECT_EQ(f.myPictures, all + "\\Documents\\My Pictures");
  EXPECT_EQ(f.appData, all + "\\Application Data");
  EXPECT_EQ(f.programsMenu, all + "\\Start Menu\\Programs");
  EXPECT_EQ(f.startUp, all + "\\Start Menu\\Programs\\Startup");
  EXPECT_EQ(f.startMenu, all + "\\Start Menu");
  EXPECT_EQ(f.desktop, all + "\\Desktop");
  // One folder for both modes.
  EXPECT_EQ(f.personal, "C:\\Documents and Settings\\Alice\\My Documents");
  EXPECT_EQ(f.sendTo, "C:\\Documents and Settings\\Alice\\SendTo");
  EXPECT_EQ(f.fonts, "C:\\WINDOWS\\Fonts");
  EXPECT_EQ(f.userName, "Alice");
  EXPECT_EQ(f.companyName, "Contoso Tools");
  // The loader leaves the product fields empty; callers such as InstallScenario set them after
  // loading.
  EXPECT_TRUE(f.productName.empty());
  EXPECT_TRUE(f.installDir.empty());
}

TEST(FolderSet, XpPerUser) {
  testsupport::ScratchMachine sim("xp");
  ASSERT_TRUE(sim.ok());
  // false selects the per-user folders, and a null report pointer is accepted.
  FolderSet f = LoadMachineFolders(sim.platform(), false, nullptr);
  const std::string home = "C:\\Documents and Settings\\Alice";
  EXPECT_EQ(f.favorites, home + "\\Favorites");
  // Per-user pictures sit under My Documents, while the all-users layout puts them under
  // Documents.
  EXPECT_EQ(f.myPictures, home + "\\My Documents\\My Pictures");
  EXPECT_EQ(f.appData, home + "\\Application Data");
  EXPECT_EQ(f.programsMenu, home + "\\Start Menu\\Programs");
  EXPECT_EQ(f.startUp, home + "\\Start Menu\\Programs\\Startup");
  EXPECT_EQ(f.startMenu, home + "\\Start Menu");
  EXPECT_EQ(f.desktop, home + "\\Desktop");
  EXPECT_EQ(f.personal, home + "\\My Documents");
}

TEST(FolderSet, SystemWithoutAllUsersFoldersFallsBackToTheUsersOwn) {
  testsupport::ScratchMachine sim("98");
  ASSERT_TRUE(sim.ok());
  testsupport::LogLines log;
  // The 98 profile has no all-users folders, so even with the flag set the loader takes the user's
  // folders under the Windows folder, and the logger receives at least one line.
  FolderSet f = LoadMachineFolders(sim.platform(), true, nullptr, log.logger());
  EXPECT_EQ(f.programsMenu, "C:\\WINDOWS\\Start Menu\\Programs");
  EXPECT_EQ(f.desktop, "C:\\WINDOWS\\Desktop");
  EXPECT_EQ(f.appData, "C:\\WINDOWS\\Application Data");
  EXPECT_EQ(f.favorites, "C:\\WINDOWS\\Favorites");
  EXPECT_EQ(f.myPictures, "");  // no picture folder at all on 98
  EXPECT_EQ(f.systemFolder, "C:\\WINDOWS\\SYSTEM\\");
  EXPECT_EQ(f.tempFolder, "C:\\WINDOWS\\TEMP\\");
  // The organisation is read from the NT family's key only.
  EXPECT_EQ(f.companyName, "");
  EXPECT_FALSE(log.lines.empty());
}

TEST(FolderSet, ProgramFilesFromTheEnvironmentThenNowhere) {
  testsupport::ScratchMachine sim("2000");
  ASSERT_TRUE(sim.ok());
  auto& p = sim.platform();
  // Removing ProgramFilesDir sends the loader to the PROGRAMFILES variable, but CommonFilesDir is
  // still read from the registry, so it keeps its C: path rather than following E:\Apps.
  ASSERT_EQ(p.registry.DeleteValue(RegRoot::kLocalMachine, kCurrentVersion, "ProgramFilesDir"),
            platform::kRegOk);
  ASSERT_TRUE(p.system.SetEnvironment("PROGRAMFILES", "E:\\Apps"));
  FolderLoadReport report;
  FolderSet f = LoadMachineFolders(p, true, &report);
  EXPECT_TRUE(report.noProgramFilesRegistryValue);
  EXPECT_FALSE(report.noProgramFiles);
  EXPECT_EQ(f.programFiles, "E:\\Apps");
  EXPECT_EQ(f.commonFiles, "C:\\Program Files\\Common Files");

  // An empty variable counts as absent: both flags are set, programFiles stays empty and a line is
  // logged.
  ASSERT_TRUE(p.system.SetEnvironment("PROGRAMFILES", ""));
  testsupport::LogLines log;
  f = LoadMachineFolders(p, true, &report, log.logger());
  EXPECT_TRUE(report.noProgramFilesRegistryValue);
  EXPECT_TRUE(report.noProgramFiles);
  EXPECT_EQ(f.programFiles, "");
  EXPECT_FALSE(log.lines.empty());
}

TEST(FolderSet, OverlongRegistryValueIsCutAndReported) {
  testsupport::ScratchMachine sim("xp");
  ASSERT_TRUE(sim.ok());
  auto& p = sim.platform();
  ASSERT_EQ(p.registry.SetString(RegRoot::kLocalMachine, kCurrentVersion, "CommonFilesDir",
                                 "C:\\" + std::string(400, 'x')),
            platform::kRegOk);
  testsupport::LogLines log;
  FolderSet f = LoadMachineFolders(p, true, nullptr, log.logger());
  EXPECT_EQ(f.commonFiles.size(), engine::kMaxValueLength);
  ASSERT_EQ(log.lines.size(), 1u);
  EXPECT_NE(log.lines[0].find("CommonFilesDir"), std::string::npos);
}

TEST(FolderSet, SetupFolderBelowTheDriveRoot) {
  // writableMedia lets the test create a folder on the D: media.
  testsupport::ScratchMachine sim("xp", /*writableMedia=*/true);
  ASSERT_TRUE(sim.ok());
  auto& p = sim.platform();
  ASSERT_TRUE(p.files.MakeDirectory("D:\\Setup"));
  ASSERT_TRUE(p.files.ChangeDirectory("D:\\Setup"));
  FolderSet f = LoadMachineFolders(p, true, nullptr);
  // Below the root, the directory gains a trailing backslash while the drive stays the bare root.
  EXPECT_EQ(f.currentDirectory, "D:\\Setup\\");
  EXPECT_EQ(f.currentDrive, "D:\\");
}

TEST(FolderSet, DriveHelpers) {
  // VolumeOf keeps the text up to the colon, or all of it when there is none; DriveRootOf gives
  // the root of a lettered path and a lone backslash for a UNC path.
  EXPECT_EQ(engine::VolumeOf("C:\\WINNT"), "C:");
  EXPECT_EQ(engine::VolumeOf("C"), "C");
  EXPECT_EQ(engine::DriveRootOf("D:\\"), "D:\\");
  EXPECT_EQ(engine::DriveRootOf("D:\\a\\b\\"), "D:\\");
  EXPECT_EQ(engine::DriveRootOf("\\\\server\\share\\"), "\\");
}

TEST(FolderSet, EveryShippedMachineExpandsTheSystemFolders) {
  // Every profile must give a Windows folder that takes one added backslash, a system folder whose
  // doubled separator collapses to SystemDirectory plus one backslash, C:\Program Files, and
  // non-empty Start menu and desktop folders.
  for (const std::string& name : platform::sim::MachineProfileNames()) {
    testsupport::ScratchMachine sim(name);
    ASSERT_TRUE(sim.ok()) << name;
    FolderSet f = LoadMachineFolders(sim.platform(), true, nullptr);
    engine::ScriptVariables none;
    engine::MacroExpander engine(engine::MacroVariant::kEngine, f, none);
    const std::string win = sim.platform().system.WindowsDirectory();
    EXPECT_EQ(engine.ExpandMacros("<WindowsFolder>\\Installer"), win + "\\Installer") << name;
    EXPECT_EQ(engine.ExpandMacros("<SystemFolder>\\x.dll"),
              sim.platform().system.SystemDirectory() + "\\x.dll")
        << name;
    EXPECT_EQ(engine.ExpandMacros("<ProgramFilesFolder>\\App"), "C:\\Program Files\\App") << name;
    EXPECT_FALSE(f.programsMenu.empty()) << name;
    EXPECT_FALSE(f.desktop.empty()) << name;
  }
}

}  // namespace
