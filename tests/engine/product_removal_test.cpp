// Removal of an installed product on sim machines: the package that uses
// every install section installed and removed again, two products sharing a
// folder and a key, and hostile uninstall logs that must remove nothing
// outside what an installation can have made.
#include "engine/product_removal.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/installation_undo.h"
#include "support/headless_install.h"
#include "support/machine_snapshot.h"
#include "support/scratch_machine.h"

namespace fs = std::filesystem;
using platform::RegRoot;

namespace {

// Resolves the running test binary through /proc/self/exe, then takes three parent_path steps (its
// folder and two above) to reach tools/pack, so the test depends on that build-tree layout around
// the binary.
fs::path PackTool() {
  std::error_code error;
  const auto self = fs::read_symlink("/proc/self/exe", error);
  return self.parent_path().parent_path().parent_path() / "tools" / "pack" / "quillon-pack";
}

using testsupport::MachineDifferences;
using testsupport::SnapshotMachine;

// Each test gets its own scratch folder with a sim machine opened in it; log gathers every line
// RemoveProduct reports across all removals in that test.
class Removal : public ::testing::Test {
 protected:
  void SetUp() override {
    // Failing ASSERT in SetUp stops the test before any body runs against a null machine.
    machine_ = testsupport::OpenMachineIn(scratch_.path());
    ASSERT_TRUE(machine_);
  }
  platform::Platform& p() { return machine_->platform(); }
  // Snapshots compare this folder, which holds the sim machine's drives and registry as files.
  fs::path machineDir() const { return scratch_.path() / "machine"; }

  // Builds the package into the media drive and installs it headless.
  void Install(const std::string& package) {
    const fs::path media = scratch_.path() / "media";
    // Cleared first so nothing from an earlier build in the same scratch folder ends up in this
    // package.
    fs::remove_all(media);
    const std::string command = "'" + PackTool().string() + "' build '" + package + "' '" +
                                media.string() + "' > /dev/null";
    // The pack tool's output is discarded; only its exit status is checked, and the command is
    // printed when it fails.
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    // The machine reopens, so the media folder is read afresh.
    machine_.reset();
    machine_ = testsupport::OpenMachineIn(scratch_.path());
    ASSERT_TRUE(machine_);
    // The headless installation writes its output to install.txt, so a nonzero status can show
    // that text in the assertion message.
    std::FILE* out = std::fopen((scratch_.path() / "install.txt").c_str(), "w");
    ASSERT_NE(out, nullptr);
    const int status = testsupport::RunHeadlessInstallation(p(), out);
    std::fclose(out);
    ASSERT_EQ(status, 0) << testsupport::ReadFile(scratch_.path() / "install.txt");
  }

  engine::RemovalOutcome Remove(const std::string& code) {
    // Every reported line is appended to log, so after two removals LogText shows both.
    return engine::RemoveProduct(p(), code, [this](const std::string& l) { log.push_back(l); });
  }

  std::string LogText() const {
    std::string all;
    for (const std::string& line : log) all += line + "\n";
    return all;
  }

  // Declared before machine_, so the machine is destroyed before the scratch folder it lives in.
  testsupport::ScratchFolder scratch_;
  std::unique_ptr<platform::sim::SimMachine> machine_;
  std::vector<std::string> log;
};

constexpr const char kEngineCode[] = "{4E6A1C20-7B3D-4F10-9A55-0C2E8D1F6B01}";

TEST_F(Removal, EverySectionInstalledAndRemovedLeavesTheMachineAsItWas) {
  const std::string code = kEngineCode;
  // The appended variable exists before, as on the Windows machine.
  const char* env = "SYSTEM\\CurrentControlSet\\Control\\Session Manager\\Environment";
  // Set before the snapshot, so this value is part of the machine as it was; removal must bring it
  // back to exactly this text, not delete it.
  ASSERT_EQ(
      p().registry.SetString(RegRoot::kLocalMachine, env, "QN_ENGINE_TOOLS", "C:\\Base\\tools"),
      platform::kRegOk);
  // Snapshot taken after the environment value is set and before the package is built and
  // installed.
  const auto before = SnapshotMachine(machineDir());
  Install(std::string(QN_SOURCE_DIR) + "/tests/wine/engine");
  ASSERT_TRUE(engine::ProductRegistered(p(), code));
  // Removal runs on the reopened machine that Install left in machine_.
  const auto outcome = Remove(code);
  EXPECT_EQ(outcome.status, engine::kRemovalDone) << LogText();
  EXPECT_EQ(outcome.report.failed, 0) << LogText();
  EXPECT_FALSE(engine::ProductRegistered(p(), code));
  // The leftovers: the folder that holds every product's uninstall folder,
  // the list of installed products, and a key the script's key was made
  // under (the log names the keys made, not their parents).
  EXPECT_EQ(
      MachineDifferences(before, SnapshotMachine(machineDir())),
      (std::vector<std::string>{
          "+ drives/c/WINDOWS/Installer", "+ [HKEY_CURRENT_USER\\Software\\Quillon Engine Test]",
          "+ [HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall]"}))
      << LogText();
  // The log's line for the Windows folder itself was refused.
  EXPECT_EQ(outcome.report.refused, 1);
}

// A product as an installation leaves it: its files and values in place,
// its uninstall log and its Uninstall key.
void Register(platform::Platform& p, const std::string& code, const std::string& log,
              const std::string& installFolder) {
  // The log path below is formed by appending its name straight to this folder.
  const std::string folder = engine::UninstallFolderOf(p.system.WindowsDirectory(), code);
  // The shared Installer folder is made before the product's own folder inside it.
  p.files.MakeDirectory(p.system.WindowsDirectory() + "\\Installer");
  p.files.MakeDirectory(folder);
  testsupport::WriteFile(p.files.NativePath(folder + "uninstall.log"), log);
  const std::string key = engine::UninstallKeyOf(code);
  p.registry.CreateKey(RegRoot::kLocalMachine, key);
  p.registry.SetString(RegRoot::kLocalMachine, key, "DisplayName", code);
  // RemoveProduct reads this value as the folder a REMOVEALL line takes; the hostile test sets it
  // to the root to check that this is refused.
  p.registry.SetString(RegRoot::kLocalMachine, key, "LastInstallationPath", installFolder);
}

void Put(platform::Platform& p, const std::string& path, const std::string& text = "x") {
  // Written through the native path, so the file is simply there on the sim drive, as an
  // installation would have left it.
  testsupport::WriteFile(p.files.NativePath(path), text);
}

TEST_F(Removal, TwoProductsSharingAFolderAndAKeyKeepEachOthers) {
  const std::string dir = "C:\\Program Files\\Shared Tools\\";
  ASSERT_TRUE(p().files.MakeDirectory(dir));
  Put(p(), dir + "one.exe");
  Put(p(), dir + "two.exe");
  auto& reg = p().registry;
  const std::string key = "Software\\Shared Tools";
  reg.CreateKey(RegRoot::kLocalMachine, key);
  reg.SetString(RegRoot::kLocalMachine, key, "One", "1");
  reg.SetString(RegRoot::kLocalMachine, key, "Two", "2");
  // Both logs name the same DIR and REGKEY; only FILE and REGVAL differ, so removing one product
  // must leave what the other still uses.
  auto logFor = [&](const std::string& name) {
    return "TOTALFILE=1\r\nDIR=" + dir + "\r\nFILE=" + dir + name + ".exe\r\n" +
           "REGKEY=HKEY_LOCAL_MACHINE\\" + key + "\r\nREGVAL=HKEY_LOCAL_MACHINE\\" + key + "\\" +
           (name == "one" ? "One" : "Two") + "\r\n";
  };
  Register(p(), "{ONE}", logFor("one"), dir);
  Register(p(), "{TWO}", logFor("two"), dir);

  // The folder still holds two.exe and the key still holds Two, so after this removal both must
  // stay and only one.exe and the One value go.
  EXPECT_EQ(Remove("{ONE}").status, engine::kRemovalDone) << LogText();
  EXPECT_FALSE(p().files.Exists(dir + "one.exe"));
  EXPECT_TRUE(p().files.Exists(dir + "two.exe"));
  EXPECT_EQ(reg.GetString(RegRoot::kLocalMachine, key, "Two"), "2");
  EXPECT_EQ(reg.GetString(RegRoot::kLocalMachine, key, "One"), "");
  EXPECT_FALSE(engine::ProductRegistered(p(), "{ONE}"));
  EXPECT_TRUE(engine::ProductRegistered(p(), "{TWO}"));

  // Now the folder and the key are empty, so the second removal takes both away.
  EXPECT_EQ(Remove("{TWO}").status, engine::kRemovalDone) << LogText();
  EXPECT_FALSE(p().files.Exists(dir));
  EXPECT_EQ(reg.KeyExists(RegRoot::kLocalMachine, key), platform::kRegNotFound);
}

TEST_F(Removal, HostileLogRemovesOnlyWhatAnInstallationCanHaveMade) {
  const std::string dir = "C:\\Program Files\\Tallyo\\";
  ASSERT_TRUE(p().files.MakeDirectory(dir));
  Put(p(), dir + "tallyo.exe");
  // Everything set up from here is outside the product's folder and must survive the hostile log.
  ASSERT_TRUE(p().files.MakeDirectory("C:\\Other"));
  Put(p(), "C:\\Other\\data.txt", "the user's");
  Put(p(), "C:\\boot.ini", "boot");
  Put(p(), "C:\\Program Files\\Elsewhere.txt", "other");
  auto& reg = p().registry;
  reg.CreateKey(RegRoot::kLocalMachine, "SOFTWARE\\Maker\\Product");
  reg.CreateKey(RegRoot::kCurrentUser, "Software\\Mine");
  const char* env = "SYSTEM\\CurrentControlSet\\Control\\Session Manager\\Environment";
  reg.CreateKey(RegRoot::kLocalMachine, env);
  reg.SetString(RegRoot::kLocalMachine, env, "Path", "C:\\WINDOWS\\system32");
  reg.CreateKey(RegRoot::kCurrentUser, "Environment");
  reg.SetString(RegRoot::kCurrentUser, "Environment", "TEMP", "C:\\Temp");
  reg.SetString(RegRoot::kCurrentUser, "Software\\Mine", "Keep", "1");
  // Each fixed line after the product's own three names something an installation of this product
  // cannot have made, is malformed, or uses an unknown tag; the loop below uses bare LF endings on
  // its DIR lines.
  std::string log =
      "TOTALFILE=1\r\n"
      "DIR=" +
      dir +
      "\r\n"
      "FILE=" +
      dir +
      "tallyo.exe\r\n"
      "a line without an equals sign\r\n"
      "=\r\n"
      "UNKNOWN=C:\\Other\\data.txt\r\n"
      "FILE=C:\\\r\n"
      "FILE=C:\\boot.ini\r\n"
      "FILE=C:\\Other\\data.txt\r\n"
      "FILE=" +
      dir +
      "..\\..\\Other\\data.txt\r\n"
      "FILE=C:\\PROGRA~1\\Elsewhere.txt\r\n"
      "FILE=\\\\server\\share\\x\r\n"
      "DIR=C:\\WINDOWS\r\n"
      "DIR=C:\\WINDOWS\\system32\r\n"
      "DIR=C:\\Program Files\r\n"
      "DIR=C:\\Documents and Settings\r\n"
      "DIR=C:\\Documents and Settings\\All Users\r\n"
      "DIR=C:\\Other\r\n"
      "REMOVEALL=Yes\r\n"
      "REMKEY=HKEY_LOCAL_MACHINE\\SOFTWARE\r\n"
      "REMKEY=HKEY_LOCAL_MACHINE\r\n"
      "REMKEY=HKEY_CURRENT_USER\\Software\\\r\n"
      "REMKEY=HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\r\n"
      "REMKEY=HKEY_LOCAL_MACHINE\\SYSTEM\\CurrentControlSet\r\n"
      "REMKEY=HKEY_CLASSES_ROOT\\CLSID\r\n"
      "REGKEY=HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\r\n"
      "REGVAL=HKEY_LOCAL_MACHINE\\SYSTEM\\CurrentControlSet\\Control\\Session "
      "Manager\\Environment\\Path\r\n"
      "REGVAL=HKEY_CURRENT_USER\\Environment\\TEMP\r\n"
      "RUN3RD=..\\..\\evil.exe\r\n";
  // A log of 100,000 lines, each outside or too long.
  for (int i = 0; i < 50000; ++i)
    log += "FILE=C:\\Other\\f" + std::to_string(i) +
           "\r\nDIR=" + (i % 100 ? "C:\\Other" : std::string(3000, 'x')) + "\n";
  // REMOVEALL takes the whole folder named by the registration: the root
  // here, which must be refused too.
  Register(p(), "{HOSTILE}", log, "C:\\");

  // Refused lines are counted in the report and do not turn the run into a failure.
  const auto outcome = Remove("{HOSTILE}");
  EXPECT_EQ(outcome.status, engine::kRemovalDone) << LogText();
  EXPECT_FALSE(p().files.Exists(dir + "tallyo.exe"));
  // The product folder goes once its only file is removed.
  EXPECT_FALSE(p().files.Exists(dir));
  // data.txt is named directly, through a ".." path, under an unknown tag and by REMOVEALL over
  // the root, and keeps its contents in every case.
  EXPECT_EQ(testsupport::ReadFile(p().files.NativePath("C:\\Other\\data.txt")), "the user's");
  EXPECT_TRUE(p().files.Exists("C:\\boot.ini"));
  // Naming the folder by its short form PROGRA~1 does not reach this file.
  EXPECT_TRUE(p().files.Exists("C:\\Program Files\\Elsewhere.txt"));
  for (const char* folder : {"C:\\WINDOWS\\system32", "C:\\Program Files",
                             "C:\\Documents and Settings\\All Users", "C:\\Other"})
    EXPECT_TRUE(p().files.IsDirectory(folder)) << folder;
  // The REMKEY lines aimed at roots and shared keys leave these keys in place.
  EXPECT_EQ(reg.KeyExists(RegRoot::kLocalMachine, "SOFTWARE\\Maker\\Product"), platform::kRegOk);
  EXPECT_EQ(reg.GetString(RegRoot::kCurrentUser, "Software\\Mine", "Keep"), "1");
  EXPECT_EQ(reg.KeyExists(RegRoot::kLocalMachine, "SOFTWARE\\Microsoft"), platform::kRegOk);
  // The REGVAL lines naming these existing values leave both of them unchanged.
  EXPECT_EQ(reg.GetString(RegRoot::kLocalMachine, env, "Path"), "C:\\WINDOWS\\system32");
  EXPECT_EQ(reg.GetString(RegRoot::kCurrentUser, "Environment", "TEMP"), "C:\\Temp");
  // Lower bound: 50000 FILE lines in C:\Other, 49500 DIR lines naming C:\Other (i % 100 is zero
  // for 500 of the 50000 values of i), plus 21 of the fixed lines.
  EXPECT_GE(outcome.report.refused, 50000 + 49500 + 21);
  // The RUN3RD line must launch nothing; LaunchLog records what the sim machine started.
  EXPECT_EQ(testsupport::LaunchLog(*machine_).find("evil"), std::string::npos);
}

// Files whose removal the system refuses, as for a program that is running.
class FilesInUse : public platform::Files {
 public:
  // Holds a reference to the real Files, which must outlive this wrapper.
  FilesInUse(platform::Files& real, std::string inUse) : real_(real), inUse_(std::move(inUse)) {}
  std::string NativePath(const std::string& p) const override { return real_.NativePath(p); }
  uint32_t GetAttributes(const std::string& p) const override { return real_.GetAttributes(p); }
  bool SetAttributes(const std::string& p, uint32_t a) override {
    return real_.SetAttributes(p, a);
  }
  bool GetLastWriteTime(const std::string& p, platform::FileTime* t) const override {
    return real_.GetLastWriteTime(p, t);
  }
  bool SetLastWriteTime(const std::string& p, platform::FileTime t) override {
    return real_.SetLastWriteTime(p, t);
  }
  bool MakeDirectory(const std::string& p) override { return real_.MakeDirectory(p); }
  bool RemoveEmptyDirectory(const std::string& p) override { return real_.RemoveEmptyDirectory(p); }
  // Only removal of the exact string inUse_ fails, as the system does for a running program; every
  // other call is forwarded unchanged.
  bool RemoveFile(const std::string& p) override { return p != inUse_ && real_.RemoveFile(p); }
  bool Copy(const std::string& a, const std::string& b, bool f) override {
    return real_.Copy(a, b, f);
  }
  bool Move(const std::string& a, const std::string& b) override { return real_.Move(a, b); }
  bool RemoveTree(const std::string& p) override { return real_.RemoveTree(p); }
  std::vector<platform::FindEntry> Find(const std::string& p) const override {
    return real_.Find(p);
  }
  std::string CurrentDirectory() const override { return real_.CurrentDirectory(); }
  bool ChangeDirectory(const std::string& p) override { return real_.ChangeDirectory(p); }

 private:
  platform::Files& real_;
  std::string inUse_;
};

TEST_F(Removal, FileInUseIsDeletedAtTheNextStartAndTheRunSaysSo) {
  const std::string dir = "C:\\Program Files\\Tallyo\\";
  ASSERT_TRUE(p().files.MakeDirectory(dir));
  Put(p(), dir + "running.exe");
  Put(p(), dir + "readonly.txt");
  p().files.SetAttributes(dir + "readonly.txt", platform::kAttrReadOnly | platform::kAttrHidden);
  Register(p(), "{BUSY}",
           "DIR=" + dir + "\r\nFILE=" + dir + "running.exe\r\nFILE=" + dir + "readonly.txt\r\n",
           dir);
  FilesInUse files(p().files, dir + "running.exe");
  // A Platform made of the wrapper and every other part of the same machine, so only file removal
  // behaves differently.
  platform::Platform busy{files,  p().profile, p().registry, p().system,  p().process,  p().events,
                          p().ui, p().shell,   p().services, p().widgets, p().backdrop, p().http};
  const auto outcome =
      engine::RemoveProduct(busy, "{BUSY}", [this](const std::string& l) { log.push_back(l); });
  // The file that could not be deleted makes the outcome a restart instead of done.
  EXPECT_EQ(outcome.status, engine::kRemovalRestartNeeded) << LogText();
  // The read-only and hidden attributes do not stop this file's removal.
  EXPECT_FALSE(p().files.Exists(dir + "readonly.txt"));
  platform::RegValue pending;
  ASSERT_EQ(p().registry.QueryValue(RegRoot::kLocalMachine,
                                    "SYSTEM\\CurrentControlSet\\Control\\Session Manager",
                                    "PendingFileRenameOperations", &pending),
            platform::kRegOk);
  const std::string want = "\\??\\" + dir + "running.exe";
  EXPECT_EQ(pending.type, platform::kRegMultiSz);
  // One multi-string entry: the path and its NUL, an empty destination string meaning delete, and
  // the NUL that closes the list.
  EXPECT_EQ(std::string(pending.data.begin(), pending.data.end()), want + '\0' + '\0' + '\0');
  // The folder still holds the file until the restart: it stays.
  EXPECT_TRUE(p().files.IsDirectory(dir));
  // The product is unregistered now, even though one file waits for the restart.
  EXPECT_FALSE(engine::ProductRegistered(p(), "{BUSY}"));
}

// In an INI file that was there before only the keys the installation added
// go; from a variable that was extended only the part appended goes.
TEST_F(Removal, AddedIniKeysAndAppendedPartsGoTheRestStays) {
  const std::string win = p().system.WindowsDirectory() + "\\win.ini";
  // Mode belongs to the user; only Added is named in the log.
  Put(p(), win, "[Tallyo]\r\nMode=user\r\nAdded=1\r\n");
  auto& reg = p().registry;
  const char* env = "SYSTEM\\CurrentControlSet\\Control\\Session Manager\\Environment";
  reg.CreateKey(RegRoot::kLocalMachine, env);
  // C:\Tools appears twice, so the removal must choose which occurrence was appended.
  reg.SetString(RegRoot::kLocalMachine, env, "Path", "C:\\Tools;C:\\WINDOWS;C:\\Tools");
  // Fields within each line are separated by tabs: file, section and key for INIVAL, and value and
  // appended text for ENVAPPEND; the second INIVAL line has no key field.
  Register(p(), "{INI}",
           "INIVAL=" + win +
               "\tTallyo\tAdded\r\n"
               "INIVAL=" +
               win +
               "\tno key\r\n"
               "ENVAPPEND=HKEY_LOCAL_MACHINE\\" +
               std::string(env) + "\\Path\t;C:\\Tools\r\n",
           "C:\\Program Files\\Tallyo\\");
  const auto outcome = Remove("{INI}");
  EXPECT_EQ(outcome.status, engine::kRemovalDone) << LogText();
  EXPECT_EQ(p().profile.Read(win, "Tallyo", "Mode"), "user");
  EXPECT_EQ(p().profile.Read(win, "Tallyo", "Added"), "");
  // The last occurrence is the one appended; the same folder earlier stays.
  EXPECT_EQ(reg.GetString(RegRoot::kLocalMachine, env, "Path"), "C:\\Tools;C:\\WINDOWS");
  // The other two lines took effect above, which leaves the INIVAL line without a key as the one
  // refused.
  EXPECT_EQ(outcome.report.refused, 1);
}

}  // namespace
