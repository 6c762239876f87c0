// The demo package end to end on a sim machine: media built by
// quillon-pack, its scripts decrypted and file1.cab unpacked into the run
// folder as the start page does, then the installation through CQNEngine,
// with the uninstall log checked line by line.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "app/features.h"
#include "archive/compress.h"
#include "install_scenario.h"

using enginetest::InstallScenario;
using platform::RegRoot;

namespace {

// quillon-pack is built beside this test program in the same build tree.
std::filesystem::path PackTool() {
  std::error_code error;
  const auto self = std::filesystem::read_symlink("/proc/self/exe", error);
  return self.parent_path().parent_path().parent_path() / "tools" / "pack" / "quillon-pack";
}

int Shell(const std::string& command) {
  return std::system((command + " > /dev/null").c_str());
}

std::string Quoted(const std::filesystem::path& path) {
  return "'" + path.string() + "'";
}

TEST(DemoInstall, SingleCabinetInstallsAndLogsEveryChange) {
  const auto pack = PackTool();
  ASSERT_TRUE(std::filesystem::exists(pack)) << "build quillon-pack first: " << pack;
  InstallScenario s;
  const auto media = s.mediaDir();
  ASSERT_EQ(Shell(Quoted(pack) + " build " +
                  Quoted(std::filesystem::path(QN_SOURCE_DIR) / "examples" / "demo") + " " +
                  Quoted(media)),
            0);
  auto& files = s.platform().files;
  const std::string run = s.RunFolder();
  for (const char* name : {"setup", "data"}) {
    ASSERT_EQ(Shell(Quoted(pack) + " decrypt " + Quoted(media / (std::string(name) + ".nsx")) +
                    " " + Quoted(files.NativePath(run + name + ".inf"))),
              0);
  }

  // The start page's unpacking: the whole cabinet into the run folder.
  archive::CompressMedia where;
  where.setupFolder = s.state.folders.currentDirectory;
  where.tempFolder = s.state.folders.tempFolder;
  where.runFolder = s.state.folders.tempFolder + InstallScenario::kRunFolderName;
  archive::CCompress unpack(archive::CompressServices::From(s.platform(), {}), where);
  ASSERT_EQ(unpack.UnCompress(), 1);
  ASSERT_TRUE(files.Exists(run + "F0_tallyo.exe"));

  const std::string code = "{7C3D2A10-58E4-4B9B-A1F2-6E0D3C9B4A21}";
  const std::string dir = "C:\\Program Files\\Brightwater\\Tallyo Notes\\";
  s.state.folders.productName = "Tallyo Notes";
  s.state.folders.productCode = code;
  s.state.folders.productVersion = "2.4.1";
  s.state.folders.installDir = dir;
  s.state.folders.defaultInstallDir = dir;
  app::FeatureTable features;
  features.LoadFeatures(s.platform().profile, s.state.scriptFile);
  features.SetFeatureState("User Guide", app::kFeatureNotSelected);
  s.state.features = &features;
  // An older template the user edited stays (option 32).
  s.WriteFile(dir + "todo.tnote", "mine");
  s.replaceActions = false;
  s.Run();

  EXPECT_TRUE(s.page.errors.empty());
  EXPECT_EQ(s.engine().skipToEnd(), -1);
  EXPECT_EQ(s.ReadFile(dir + "todo.tnote"), "mine");
  EXPECT_FALSE(files.Exists(dir + "TallyoGuide.txt"));
  EXPECT_TRUE(files.GetAttributes(dir + "LICENSE.txt") & platform::kAttrReadOnly);
  EXPECT_EQ(std::filesystem::file_size(files.NativePath(dir + "tallyo.exe")),
            std::filesystem::file_size(std::filesystem::path(QN_SOURCE_DIR) /
                                       "examples/demo/payload/program/tallyo.exe"));
  EXPECT_FALSE(files.Exists(run));  // temporary files removed

  const std::string hklm = "HKEY_LOCAL_MACHINE\\Software\\Brightwater\\Tallyo Notes\\";
  const std::string hkcu = "HKEY_CURRENT_USER\\Software\\Brightwater\\Tallyo Notes\\";
  const std::string menu =
      "C:\\Documents and Settings\\All Users\\Start Menu\\Programs\\Tallyo Notes\\";
  const std::vector<std::string> expected = {
      "TOTALFILE=7", "DIR=" + dir, "DIR=" + dir, "FILE=" + dir + "tallyo.exe",
      "FILE=" + dir + "readme.txt", "FILE=" + dir + "LICENSE.txt",
      // Neither the guide of the feature left out nor the user's own
      // template (option 32) is the installation's to remove.
      "FILE=" + dir + "meeting.tnote", "FILE=" + dir + "weekly.tnote",
      // Shortcuts; the user guide's is left out with its feature.
      "DIR=" + menu, "SHORTCUT=" + menu + "Tallyo Notes.lnk", "DIR=" + menu,
      "SHORTCUT=" + menu + "Tallyo on the Web.url",
      "SHORTCUT=C:\\Documents and Settings\\All Users\\Desktop\\Tallyo Notes.lnk",
      "FILE=" + dir + "tallyo.ini",
      "REGKEY=HKEY_LOCAL_MACHINE\\Software\\Brightwater\\Tallyo Notes",
      "REGKEY=HKEY_CURRENT_USER\\Software\\Brightwater\\Tallyo Notes\\Recent",
      "REGVAL=" + hklm + "InstallDir", "REGVAL=" + hklm + "Version",
      "REGVAL=" + hkcu + "Settings\\AutoSaveMinutes", "REGVAL=" + hkcu + "Settings\\NotesFolder",
      "REMKEY=HKEY_CLASSES_ROOT\\TallyoNotes.Note", "REMKEY=HKEY_CLASSES_ROOT\\.tnote",
      "FILE=" + dir + "tallyo.exe", "REGVAL=HKEY_CURRENT_USER\\Environment\\TALLYO_HOME",
      "REGVAL=HKEY_CURRENT_USER\\Environment\\PATH",
      "FILE=" + dir + "tallyo.exe",  // the icon, already in place
  };
  const std::string logPath =
      s.state.folders.windowsFolder + "\\Installer\\" + code + "\\uninstall.log";
  const std::string text = s.ReadFile(logPath);
  std::string want;
  for (const std::string& line : expected) want += line + "\r\n";
  EXPECT_EQ(text, want);

  auto& reg = s.platform().registry;
  EXPECT_EQ(
      reg.GetString(RegRoot::kLocalMachine, "Software\\Brightwater\\Tallyo Notes", "InstallDir"),
      dir);
  EXPECT_EQ(reg.GetString(RegRoot::kLocalMachine, "Software\\Brightwater\\Tallyo Notes", "Version"),
            "2.4.1");
  // Its key was not among the keys to create.
  EXPECT_EQ(reg.KeyExists(RegRoot::kCurrentUser, "Software\\Brightwater\\Tallyo Notes\\Settings"),
            platform::kRegNotFound);
  const std::string key = std::string(engine::kUninstallKeyPrefix) + code;
  EXPECT_EQ(reg.GetString(RegRoot::kLocalMachine, key, "DisplayName"), "Tallyo Notes");
  EXPECT_EQ(reg.GetString(RegRoot::kLocalMachine, key, "UninstallString"), "qnexec.exe /R " + code);
  EXPECT_EQ(reg.GetString(RegRoot::kLocalMachine, key, "DisplayIcon"), dir + "tallyo.exe");
  EXPECT_EQ(s.Value(RegRoot::kLocalMachine, key, "NoRemove").type, platform::kRegNone);
  EXPECT_EQ(s.Value(RegRoot::kLocalMachine, key, "NoModify").type, platform::kRegDword);
}

}  // namespace
