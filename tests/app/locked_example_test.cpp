// The locked example package end to end: packed with its payload
// encrypted, installed by the sim program after a wrong and a right
// password, with its variables written to the registry; and with the lock
// off, the wizard in the second language chosen on the language page.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "support/host_files.h"
#include "support/scratch_machine.h"
#include "support/shell_command.h"

#if defined(QN_SETUP_BIN) && defined(QN_PACK_BIN)

namespace fs = std::filesystem;
using testsupport::Quote;
using testsupport::ReadFile;
using testsupport::Shell;

namespace {

class LockedExampleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root = testsupport::MakeScratchFolder();
    source = fs::path(QN_SOURCE_DIR) / "examples" / "locked";
  }
  void TearDown() override { fs::remove_all(root); }

  int Run(const std::string& shell) { return Shell(shell, root / "status"); }
  int Pack(const fs::path& from, const std::string& options = "") {
    return Run(std::string(QN_PACK_BIN) + " build " + Quote(from) + " " + Quote(root / "media") +
               " " + options + " >" + Quote(root / "pack.out") + " 2>&1");
  }
  // `options`: "--writable-media" for a setup folder on a hard disk, where
  // the language's captions can be written into the layouts.
  int Install(const fs::path& autopilot, const std::string& options = "") {
    return Run(std::string(QN_SETUP_BIN) + " --machine " + Quote(root / "machine") + " --media " +
               Quote(root / "media") + " " + options + " --monitor --autopilot " +
               Quote(autopilot) + " --dump-pages " + Quote(root / "dumps") + " >" +
               Quote(root / "out") + " 2>" + Quote(root / "err"));
  }
  // Everything the run left as text: the event log, the page dumps, the
  // prompts and the machine's registry.
  std::string EverythingWritten() {
    std::string all = ReadFile(root / "machine" / "events.log") + ReadFile(root / "out") +
                      ReadFile(root / "err") + ReadFile(root / "machine" / "registry.reg");
    for (const auto& e : fs::directory_iterator(root / "dumps")) all += ReadFile(e.path());
    return all;
  }

  fs::path root, source;
};

TEST_F(LockedExampleTest, InstallsFromTheEncryptedPayloadAfterThePassword) {
  ASSERT_EQ(Pack(source, "--encrypt-payload"), 0) << ReadFile(root / "pack.out");
  ASSERT_TRUE(fs::exists(root / "media" / "file1.tar"));
  ASSERT_FALSE(fs::exists(root / "media" / "file1.cab"));
  ASSERT_EQ(Install(source / "install.autopilot"), 0) << ReadFile(root / "err");
  const fs::path installed =
      root / "machine" / "drives" / "c" / "Program Files" / "Brightwater" / "Tallyo Notes";
  EXPECT_TRUE(fs::exists(installed / "tallyo.exe"));
  EXPECT_TRUE(fs::exists(installed / "readme.txt"));
  // The variables as the xp machine answers them.
  const std::string registry = ReadFile(root / "machine" / "registry.reg");
  for (const char* value :
       {"\"Channel\"=\"Retail\"", "\"ProgramFilesRoot\"=\"C:\\\\Program Files\"",
        "\"PreviousNotes\"=\"(none)\"", "\"Licence\"=\"Trial\"", "\"HasSystemFolder\"=\"TRUE\"",
        "\"HasOldVersion\"=\"FALSE\"", "\"TallyoRunning\"=\"FALSE\""})
    EXPECT_NE(registry.find(value), std::string::npos) << value;
  // Neither entry is written anywhere.
  EXPECT_EQ(EverythingWritten().find("allyo-2024"), std::string::npos);
}

TEST_F(LockedExampleTest, WithoutTheLockTheLanguagePageSwitchesTheWizardToGerman) {
  ASSERT_EQ(Run("cp -rL " + Quote(source) + " " + Quote(root / "src")), 0);
  const fs::path script = root / "src" / "setup.inf";
  std::string text = ReadFile(script);
  const size_t lock = text.find("[PASSWORD]\na1=Yes");
  ASSERT_NE(lock, std::string::npos);
  text.replace(lock, 17, "[PASSWORD]\na1=No");
  testsupport::WriteFile(script, text);
  ASSERT_EQ(Pack(root / "src"), 0) << ReadFile(root / "pack.out");
  testsupport::WriteFile(root / "walk.txt",
                         "wait askuser.lcd\nchoose IDC_LANGUAGE German\nclick IDC_SETLANGUAGE\n"
                         "wait welcome.lcd\ndump\nclick IDCANCEL\n");
  Install(root / "walk.txt", "--writable-media");
  const std::string welcome = ReadFile(root / "dumps" / "02-welcome.txt");
  // "Willkommen beim Installations-Assistenten für Tallyo Notes" in the
  // system code page.
  EXPECT_NE(welcome.find("\"Willkommen beim Installations-Assistenten f\xFCr Tallyo Notes\""),
            std::string::npos)
      << welcome;
  EXPECT_NE(welcome.find("\"&Weiter >\""), std::string::npos) << welcome;
}

}  // namespace

#endif
