// FOLDERQN: program folders, shell links read back from disk, internet
// shortcuts, icons, features and the program folder opened at the end.
#include "engine/shortcuts.h"

#include <gtest/gtest.h>

#include "action_fixture.h"
#include "engine/program_folders.h"
#include "platform/sim/shell_link_reader.h"

using enginetest::ActionFixture;
using enginetest::Record;

namespace {

const char* kOneLink =
    "[APPINFO]\r\n"
    "a9=No\r\n"
    "[FOLDERQN]\r\n"
    "TOTAL=1\r\n"
    "A0=Start Menu\\Programs Menu\\Tallyo Notes\\Tallyo Notes\r\n"
    "B0=<ProductName>\r\n"
    "C0=<InstallDir>notes.exe\r\n"
    "D0=Opens <ProductName>\r\n"
    "E0=Maximized\r\n"
    "F0=<InstallDir>\r\n"
    "G0=/welcome \"<InstallDir>readme.txt\"\r\n"
    "H0=<InstallDir>art\\notes.ico\r\n"
    "I0=2\r\n"
    "J0=Main\r\n";

// A parse failure fails the test with the path and error, yet the partly filled link is still
// returned.
platform::sim::ShellLinkFile ReadLink(ActionFixture& f, const std::string& path) {
  std::string bytes = f.ReadFile(path);
  platform::sim::ShellLinkFile link;
  std::string error;
  EXPECT_TRUE(platform::sim::ParseShellLink(reinterpret_cast<const uint8_t*>(bytes.data()),
                                            bytes.size(), &link, &error))
      << path << ": " << error;
  return link;
}

TEST(Shortcuts, ProgramsMenuLinkWithFolderIconAndEveryField) {
  ActionFixture f;
  ASSERT_TRUE(f.ok());
  f.Script(kOneLink);
  f.SourceFile("notes.ico", "ICON");
  // The icon is copied from the source into the install folder before the link is written, which
  // gives the record order DIR, FILE, SHORTCUT.
  EXPECT_EQ(engine::CreateShortcuts(f.ctx()), 1);

  const std::string install = ActionFixture::kInstallDir;
  const std::string folder = f.folders().programsMenu + "\\Tallyo Notes\\";
  const std::string linkPath = folder + "Tallyo Notes.lnk";
  EXPECT_TRUE(f.platform().files.IsDirectory(folder));
  EXPECT_EQ(f.ReadFile(install + "notes.ico"), "ICON");
  EXPECT_EQ(f.records(),
            (std::vector<Record>{
                {"DIR", folder}, {"FILE", install + "notes.ico"}, {"SHORTCUT", linkPath}}));

  platform::sim::ShellLinkFile link = ReadLink(f, linkPath);
  EXPECT_EQ(link.Target(), install + "notes.exe");
  EXPECT_EQ(link.arguments, "/welcome \"" + install + "readme.txt\"");
  EXPECT_EQ(link.workingFolder, install);
  EXPECT_EQ(link.description, "Opens Tallyo Notes");
  EXPECT_EQ(link.iconLocation, install + "notes.ico");
  EXPECT_EQ(link.iconIndex, 2);
  // Maximized is stored as show command 3, as ShowCommandFor gives below.
  EXPECT_EQ(link.showCommand, 3u);
}

TEST(Shortcuts, WindowStates) {
  // Names match case-sensitively and unknown ones give 0, yet the link for Normal below stores 1.
  EXPECT_EQ(engine::ShowCommandFor("Maximized"), 3);
  EXPECT_EQ(engine::ShowCommandFor("Minimized"), 7);
  EXPECT_EQ(engine::ShowCommandFor("minimized"), 0);
  EXPECT_EQ(engine::ShowCommandFor(""), 0);

  ActionFixture f;
  ASSERT_TRUE(f.ok());
  f.Script(
      "[FOLDERQN]\r\nTOTAL=2\r\n"
      "A0=Desktop\\Min\r\nB0=Min\r\nC0=C:\\a.exe\r\nE0=Minimized\r\n"
      "A1=Desktop\\Plain\r\nB1=Plain\r\nC1=C:\\a.exe\r\nE1=Normal\r\n");
  engine::CreateShortcuts(f.ctx());
  EXPECT_EQ(ReadLink(f, f.folders().desktop + "\\Min.lnk").showCommand, 7u);
  EXPECT_EQ(ReadLink(f, f.folders().desktop + "\\Plain.lnk").showCommand, 1u);
}

// A target is taken as a web address when it holds those letters anywhere, and such an entry
// becomes a .url file instead of a .lnk.
TEST(Shortcuts, WebAddressesBecomeInternetShortcuts) {
  ActionFixture f;
  ASSERT_TRUE(f.ok());
  f.Script(
      "[FOLDERQN]\r\nTOTAL=2\r\n"
      "A0=Start Menu\\Programs Menu\\Tallyo Notes\\Site\r\nB0=Tallyo Web\r\n"
      "C0=http://tallyo.example/notes?<x>\r\n"
      // A path that merely contains the letters is taken for an address too.
      "A1=Start Menu\\Programs Menu\\Tallyo Notes\\Site\r\nB1=Daemon\r\n"
      "C1=C:\\httpd\\bin\\httpd.exe\r\n");
  engine::CreateShortcuts(f.ctx());
  const std::string folder = f.folders().programsMenu + "\\Tallyo Notes\\";
  // The address is used as written, macros or not.
  EXPECT_EQ(f.ReadFile(folder + "Tallyo Web.url"),
            "[InternetShortcut]\r\nURL=http://tallyo.example/notes?<x>\r\n");
  EXPECT_EQ(f.ReadFile(folder + "Daemon.url"),
            "[InternetShortcut]\r\nURL=C:\\httpd\\bin\\httpd.exe\r\n");
  EXPECT_FALSE(f.platform().files.Exists(folder + "Daemon.lnk"));
  // Both entries share one folder and each logs its own DIR record, so the folder appears twice.
  EXPECT_EQ(f.records(), (std::vector<Record>{{"DIR", folder},
                                              {"SHORTCUT", folder + "Tallyo Web.url"},
                                              {"DIR", folder},
                                              {"SHORTCUT", folder + "Daemon.url"}}));
}

// With the J feature deselected the entry is skipped before its folder is made or its icon copied.
TEST(Shortcuts, DeselectedFeatureCreatesAndLogsNothing) {
  ActionFixture f;
  ASSERT_TRUE(f.ok());
  f.Script(kOneLink);
  f.SourceFile("notes.ico", "ICON");
  f.deselected.insert("Main");
  engine::CreateShortcuts(f.ctx());
  EXPECT_TRUE(f.records().empty());
  EXPECT_FALSE(f.platform().files.Exists(f.folders().programsMenu + "\\Tallyo Notes"));
  EXPECT_FALSE(f.platform().files.Exists(std::string(ActionFixture::kInstallDir) + "notes.ico"));
}

// With no icon in the source no FILE record is written, the icon location stays empty and
// kHasIconLocation is clear, but the link itself is still made.
TEST(Shortcuts, IconMissingFromThePayloadLeavesTheLinkWithoutOne) {
  ActionFixture f;
  ASSERT_TRUE(f.ok());
  f.Script(kOneLink);
  engine::CreateShortcuts(f.ctx());
  const std::string linkPath = f.folders().programsMenu + "\\Tallyo Notes\\Tallyo Notes.lnk";
  ASSERT_EQ(f.records().size(), 2u);
  EXPECT_EQ(f.records()[1], (Record{"SHORTCUT", linkPath}));
  platform::sim::ShellLinkFile link = ReadLink(f, linkPath);
  EXPECT_TRUE(link.iconLocation.empty());
  EXPECT_EQ(link.flags & platform::sim::kHasIconLocation, 0u);
  EXPECT_FALSE(f.platform().files.Exists(std::string(ActionFixture::kInstallDir) + "notes.ico"));
}

TEST(Shortcuts, FolderRulesAndTheShellsOwnFolders) {
  // A location makes a folder only for something below a shell folder: bare Desktop or Programs
  // Menu don't, and Favorites never does.
  EXPECT_FALSE(engine::LocationCreatesFolder("Favorites\\Tallyo\\x"));
  EXPECT_FALSE(engine::LocationCreatesFolder("Desktop"));
  EXPECT_TRUE(engine::LocationCreatesFolder("Desktop\\x"));
  EXPECT_FALSE(engine::LocationCreatesFolder("Start Menu\\Programs Menu"));
  EXPECT_TRUE(engine::LocationCreatesFolder("Start Menu\\Programs Menu\\x"));
  EXPECT_TRUE(engine::LocationCreatesFolder("Start Menu\\x"));

  ActionFixture f;
  ASSERT_TRUE(f.ok());
  f.Script(
      "[FOLDERQN]\r\nTOTAL=3\r\n"
      // Straight on the desktop: the desktop itself is never logged as a
      // folder to remove.
      "A0=Desktop\\Tallyo\r\nB0=Tallyo\r\nC0=C:\\a.exe\r\n"
      // No folder left once the entry is dropped.
      "A1=Elsewhere\r\nB1=Lost\r\nC1=C:\\a.exe\r\n"
      // A favourites sub-folder is not created.
      "A2=Favorites\\Tallyo\\Entry\r\nB2=Fav\r\nC2=C:\\a.exe\r\n");
  engine::CreateShortcuts(f.ctx());
  const std::string desktopLink = f.folders().desktop + "\\Tallyo.lnk";
  EXPECT_EQ(f.records(), (std::vector<Record>{{"SHORTCUT", desktopLink}}));
  EXPECT_TRUE(f.platform().files.Exists(desktopLink));
  EXPECT_FALSE(f.platform().files.Exists(f.folders().favorites + "\\Tallyo"));
  // Each entry that can't be placed writes one log line; the desktop link writes none.
  EXPECT_EQ(f.logLines.size(), 2u);  // the lost entry and the failed favourite
}

// The shell's own folders are recognised whatever the case of their names,
// accented letters included: the uninstaller would remove a logged one.
TEST(Shortcuts, ShellFolderInAnotherCaseIsNotLogged) {
  ActionFixture f;
  ASSERT_TRUE(f.ok());
  engine::FolderSet folders = f.folders();
  folders.desktop = "C:\\Dokumente und Einstellungen\\J\xfcrgen\\Desktop";
  ASSERT_TRUE(f.platform().files.MakeDirectory("C:\\Dokumente und Einstellungen"));
  ASSERT_TRUE(f.platform().files.MakeDirectory("C:\\Dokumente und Einstellungen\\J\xfcrgen"));
  ASSERT_TRUE(f.platform().files.MakeDirectory(folders.desktop));
  // The context is rebuilt field by field with only the folder set swapped, so the desktop path
  // holds an accented byte.
  const engine::ActionContext& base = f.ctx();
  engine::ActionContext ctx{base.platform,
                            base.expander,
                            folders,
                            base.uninstall,
                            base.log,
                            base.scriptFile,
                            base.sourceFolder,
                            base.osName,
                            base.featureSelected,
                            base.askRetryIgnoreAbort,
                            base.installedBefore};

  // Differs from folders.desktop in the case of every letter, the accented one included, and ends
  // in a separator, yet is still matched as the desktop and not logged.
  engine::CreateProgramFolder(ctx, "c:\\dokumente und einstellungen\\J\xdcRGEN\\DESKTOP\\");
  EXPECT_TRUE(f.records().empty());
  engine::CreateProgramFolder(ctx, folders.desktop + "\\Tallyo");
  EXPECT_EQ(f.records(), (std::vector<Record>{{"DIR", folders.desktop + "\\Tallyo"}}));
}

// The DEFAULTFOLDER folder is opened through the shell only when a9 is exactly Yes; the launch log
// shows the folder and show command 4.
TEST(Shortcuts, DefaultFolderOpensOnlyWithTheFlag) {
  const std::string script =
      "[FOLDERQN]\r\nTOTAL=0\r\nDEFAULTFOLDER=Start Menu\\Programs Menu\\Tallyo Notes\r\n";
  {
    ActionFixture f;
    ASSERT_TRUE(f.ok());
    f.platform().files.MakeDirectory(f.folders().programsMenu + "\\Tallyo Notes");
    f.Script("[APPINFO]\r\na9=Yes\r\n" + script);
    engine::CreateShortcuts(f.ctx());
    const std::string log = f.LaunchLog();
    EXPECT_NE(log.find("file=" + f.folders().programsMenu + "\\Tallyo Notes\t"), std::string::npos)
        << log;
    EXPECT_NE(log.find("show=4"), std::string::npos) << log;
  }
  // Lower-case yes, No and an empty value all leave no shell entry in the launch log.
  for (const char* flag : {"yes", "No", ""}) {
    ActionFixture f;
    ASSERT_TRUE(f.ok());
    f.platform().files.MakeDirectory(f.folders().programsMenu + "\\Tallyo Notes");
    f.Script(std::string("[APPINFO]\r\na9=") + flag + "\r\n" + script);
    engine::CreateShortcuts(f.ctx());
    EXPECT_EQ(f.LaunchLog().find("shell"), std::string::npos) << flag;
  }
}

// Three entries: a name that climbs out with "..", a target whose macros expand past the length
// limit, and a bare http address.
TEST(Shortcuts, HostileEntriesFailCleanly) {
  ActionFixture f;
  ASSERT_TRUE(f.ok());
  std::string macros;
  // Each <InstallDir> is 12 characters, so the seven fill exactly the 7 * 12 placeholder swapped
  // in below.
  for (int i = 0; i < 7; ++i) macros += "<InstallDir>";
  std::string script =
      "[FOLDERQN]\r\nTOTAL=3\r\n"
      "A0=Desktop\\x\r\nB0=..\\..\\evil\r\nC0=C:\\a.exe\r\n"
      "A1=Desktop\\x\r\nB1=Long\r\nC1=" +
      std::string(7 * 12, 'x') + std::string(150, 'a') +
      "\r\n"
      "A2=Desktop\\x\r\nB2=Bad URL\r\nC2=http://a\r\n";
  // Once expanded, the target is seven install paths followed by 150 'a's.
  script.replace(script.find(std::string(7 * 12, 'x')), 7 * 12, macros);
  f.Script(script);
  engine::CreateShortcuts(f.ctx());
  // The over-long target gives no link and no record; the others work or
  // are refused by name.
  for (const Record& r : f.records()) EXPECT_EQ(r.value.find("Long"), std::string::npos) << r;
  EXPECT_FALSE(f.platform().files.Exists(f.folders().desktop + "\\Long.lnk"));
  // The bare address still becomes an internet shortcut.
  EXPECT_TRUE(f.platform().files.Exists(f.folders().desktop + "\\Bad URL.url"));
}

}  // namespace
