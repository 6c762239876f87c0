// EXTQN: the extension and class keys, the removal records before the
// keys, the icon and the open command.
#include "engine/associations.h"

#include <gtest/gtest.h>

#include "action_fixture.h"

using enginetest::ActionFixture;
using enginetest::Record;
using platform::RegRoot;

namespace {

// One EXTQN entry: B names the program, C the extension, D the class key, E the class's default
// value, G the argument after the quoted program, H the icon.
const char* kAbc =
    "[EXTQN]\r\nTOTAL=1\r\n"
    "B0=<InstallDir>abc.exe\r\nC0=.abc\r\nD0=Abc.Document\r\nE0=Abc Document\r\n"
    "F0=unused\r\nG0=%1\r\nH0=<InstallDir>art\\abc.ico\r\n";

TEST(Associations, AbcDocument) {
  ActionFixture f;
  ASSERT_TRUE(f.ok());
  f.Script(kAbc);
  f.SourceFile("abc.ico", "ICO");
  // A run that writes its one entry returns 1.
  EXPECT_EQ(engine::WriteAssociations(f.ctx()), 1);
  auto& reg = f.platform().registry;
  const std::string install = ActionFixture::kInstallDir;
  EXPECT_EQ(reg.GetString(RegRoot::kClassesRoot, ".abc", ""), "Abc.Document");
  EXPECT_EQ(reg.GetString(RegRoot::kClassesRoot, "Abc.Document", ""), "Abc Document");
  // The icon is copied from the source folder into the install folder, and DefaultIcon names that
  // copy rather than H0's art subfolder.
  EXPECT_EQ(reg.GetString(RegRoot::kClassesRoot, "Abc.Document\\DefaultIcon", ""),
            install + "abc.ico");
  // The program path is expanded and put in quotes, then G0 follows after a space.
  EXPECT_EQ(reg.GetString(RegRoot::kClassesRoot, "Abc.Document\\shell\\open\\command", ""),
            "\"" + install + "abc.exe\" %1");
  EXPECT_EQ(f.ReadFile(install + "abc.ico"), "ICO");
  // The removal records come first, the class before the extension.
  EXPECT_EQ(f.records(), (std::vector<Record>{{"REMKEY", "HKEY_CLASSES_ROOT\\Abc.Document"},
                                              {"REMKEY", "HKEY_CLASSES_ROOT\\.abc"},
                                              {"FILE", install + "abc.ico"}}));
}

TEST(Associations, RemovalRecordsComeBeforeTheKeysExist) {
  ActionFixture f;
  ASSERT_TRUE(f.ok());
  f.Script(kAbc);
  auto& reg = f.platform().registry;
  // The recorder looks at the registry when each line is written.
  struct Watch : archive::UninstallRecorder {
    platform::Registry* reg;
    std::vector<bool> keyExisted;
    void LogUninstall(const std::string&, const std::string& value) override {
      std::string key = value.substr(value.find('\\') + 1);
      keyExisted.push_back(reg->KeyExists(RegRoot::kClassesRoot, key) == 0);
    }
  } watch;
  watch.reg = &reg;
  // A copy of the fixture's context with only the recorder swapped for watch, so the registry can
  // be inspected at the moment each record is written.
  engine::ActionContext ctx = f.ctx();
  engine::ActionContext watched{ctx.platform,
                                ctx.expander,
                                ctx.folders,
                                watch,
                                ctx.log,
                                ctx.scriptFile,
                                ctx.sourceFolder,
                                ctx.osName,
                                ctx.featureSelected,
                                ctx.askRetryIgnoreAbort,
                                ctx.installedBefore};
  engine::WriteAssociations(watched);
  ASSERT_GE(watch.keyExisted.size(), 2u);
  EXPECT_FALSE(watch.keyExisted[0]);  // the class key
  EXPECT_TRUE(watch.keyExisted[1]);   // the extension key, just created
}

TEST(Associations, ExistingExtensionKeepsItsOtherValues) {
  ActionFixture f;
  ASSERT_TRUE(f.ok());
  auto& reg = f.platform().registry;
  // A pre-existing extension key with its own default and a second value; only the default is
  // replaced, and the other value survives.
  reg.CreateKey(RegRoot::kClassesRoot, ".abc");
  reg.SetString(RegRoot::kClassesRoot, ".abc", "", "Old.Class");
  reg.SetString(RegRoot::kClassesRoot, ".abc", "Content Type", "text/abc");
  f.Script(kAbc);
  engine::WriteAssociations(f.ctx());
  EXPECT_EQ(reg.GetString(RegRoot::kClassesRoot, ".abc", ""), "Abc.Document");
  EXPECT_EQ(reg.GetString(RegRoot::kClassesRoot, ".abc", "Content Type"), "text/abc");
}

// No SourceFile call, so there is no icon to copy, yet the FILE record is still written third.
TEST(Associations, MissingIconStillLogsTheFile) {
  ActionFixture f;
  ASSERT_TRUE(f.ok());
  f.Script(kAbc);
  engine::WriteAssociations(f.ctx());
  const std::string icon = std::string(ActionFixture::kInstallDir) + "abc.ico";
  EXPECT_FALSE(f.platform().files.Exists(icon));
  ASSERT_EQ(f.records().size(), 3u);
  EXPECT_EQ(f.records()[2], (Record{"FILE", icon}));
}

TEST(Associations, EntriesThatWouldNameTheWholeRootAreRefused) {
  ActionFixture f;
  ASSERT_TRUE(f.ok());
  // Three entries, each with a key that is empty or resolves to the root (".x\.." climbs back
  // out); every one is refused with one log line, no record, and no ".abc" key is written.
  f.Script(
      "[EXTQN]\r\nTOTAL=3\r\n"
      "B0=a.exe\r\nC0=.abc\r\nD0=\r\n"
      "B1=a.exe\r\nC1=\r\nD1=Abc.Document\r\n"
      "B2=a.exe\r\nC2=.x\\..\r\nD2=X.Doc\r\n");
  engine::WriteAssociations(f.ctx());
  EXPECT_TRUE(f.records().empty());
  EXPECT_EQ(f.logLines.size(), 3u);
  EXPECT_NE(f.platform().registry.KeyExists(RegRoot::kClassesRoot, ".abc"), 0);
}

}  // namespace
