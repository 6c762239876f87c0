// ENVIRQN: user and machine variables, Append, Remove, scopes, features and
// the records for the uninstaller.
#include "engine/environment.h"

#include <gtest/gtest.h>

#include "action_fixture.h"

using enginetest::ActionFixture;
using enginetest::Record;
using platform::RegRoot;

namespace {

// The machine-wide environment key that every system-scope entry in these tests reads and writes.
const char* kSystem = engine::kSystemEnvironmentKey;

TEST(Environment, UserAndSystemKeysAndTheirRecords) {
  ActionFixture f;
  ASSERT_TRUE(f.ok());
  // The G field selects the scope. "User" goes to HKCU\Environment and "System" goes to the
  // machine key. The lower-case "user" matches neither, so TALLYO_LOWER is written nowhere and not
  // recorded.
  f.Script(
      "[ENVIRQN]\r\nTOTAL=3\r\n"
      "A0=TALLYO_HOME\r\nC0=<InstallDir>\r\nG0=User\r\n"
      "A1=TALLYO_DATA\r\nC1=C:\\Data\r\nG1=System\r\n"
      "A2=TALLYO_LOWER\r\nC2=x\r\nG2=user\r\n");
  // WriteEnvironment returns 1 here even though one entry was ignored.
  EXPECT_EQ(engine::WriteEnvironment(f.ctx()), 1);
  auto& reg = f.platform().registry;
  EXPECT_EQ(reg.GetString(RegRoot::kCurrentUser, "Environment", "TALLYO_HOME"),
            ActionFixture::kInstallDir);
  EXPECT_EQ(reg.GetString(RegRoot::kLocalMachine, kSystem, "TALLYO_DATA"), "C:\\Data");
  platform::RegValue v;
  EXPECT_EQ(reg.QueryValue(RegRoot::kLocalMachine, kSystem, "TALLYO_DATA", &v), 0);
  // A system variable set by a plain entry is stored as REG_SZ.
  EXPECT_EQ(v.type, platform::kRegSz);
  EXPECT_EQ(reg.GetString(RegRoot::kLocalMachine, kSystem, "TALLYO_HOME"), "");
  // The lower-case scope changes nothing anywhere.
  EXPECT_NE(reg.QueryValue(RegRoot::kCurrentUser, "Environment", "TALLYO_LOWER", &v), 0);
  EXPECT_NE(reg.QueryValue(RegRoot::kLocalMachine, kSystem, "TALLYO_LOWER", &v), 0);
  // Each written variable becomes a REGVAL record, with the full root name prefixed to the key
  // path and the variable name.
  EXPECT_EQ(f.records(),
            (std::vector<Record>{
                {"REGVAL", "HKEY_CURRENT_USER\\Environment\\TALLYO_HOME"},
                {"REGVAL", std::string("HKEY_LOCAL_MACHINE\\") + kSystem + "\\TALLYO_DATA"}}));
}

TEST(Environment, AppendKeepsTheWholeValueAndItsType) {
  ActionFixture f;
  ASSERT_TRUE(f.ok());
  auto& reg = f.platform().registry;
  // A long expandable Path, as real systems have.
  std::string path = "%SystemRoot%\\system32;%SystemRoot%";
  while (path.size() < 400) path += ";C:\\Some Long Tool Folder\\bin";
  platform::RegValue old{platform::kRegExpandSz, {path.begin(), path.end()}};
  // The stored data ends with a NUL, as registry strings are stored, so the appended text must
  // land before it.
  old.data.push_back(0);
  ASSERT_EQ(reg.SetValue(RegRoot::kLocalMachine, kSystem, "Path", old), 0);
  f.Script(
      "[ENVIRQN]\r\nTOTAL=2\r\n"
      "A0=Path\r\nC0=C:\\Tools\r\nE0=Append\r\nG0=System\r\n"
      "A1=TALLYO_NEW\r\nC1=C:\\Tools\r\nE1=Append\r\nG1=User\r\n");
  engine::WriteEnvironment(f.ctx());
  platform::RegValue v;
  ASSERT_EQ(reg.QueryValue(RegRoot::kLocalMachine, kSystem, "Path", &v), 0);
  EXPECT_EQ(v.type, platform::kRegExpandSz);
  // The whole 400-plus-character value is kept, the expandable type stays, and only ";C:\Tools" is
  // added at the end.
  EXPECT_EQ(reg.GetString(RegRoot::kLocalMachine, kSystem, "Path"), path + ";C:\\Tools");
  // A variable that did not exist starts with the separator.
  EXPECT_EQ(reg.GetString(RegRoot::kCurrentUser, "Environment", "TALLYO_NEW"), ";C:\\Tools");
  // The extended Path is logged with the part appended only: a REGVAL line
  // would have the uninstaller delete it whole.
  EXPECT_EQ(f.records(),
            (std::vector<Record>{
                {"ENVAPPEND", std::string("HKEY_LOCAL_MACHINE\\") + kSystem + "\\Path\t;C:\\Tools"},
                {"REGVAL", "HKEY_CURRENT_USER\\Environment\\TALLYO_NEW"}}));
}

// The append checks whole ';'-separated elements ignoring case. C:\Tools\Old does not count as
// C:\Tools, but c:\tools does.
TEST(Environment, AppendToTheShortSystemPathOnce) {
  ActionFixture f;
  ASSERT_TRUE(f.ok());
  auto& reg = f.platform().registry;
  reg.SetString(RegRoot::kLocalMachine, kSystem, "PATH", "C:\\Windows;C:\\Tools\\Old");
  f.Script("[ENVIRQN]\r\nTOTAL=1\r\nA0=PATH\r\nC0=C:\\Tools\r\nE0=Append\r\nG0=System\r\n");
  engine::WriteEnvironment(f.ctx());
  EXPECT_EQ(reg.GetString(RegRoot::kLocalMachine, kSystem, "PATH"),
            "C:\\Windows;C:\\Tools\\Old;C:\\Tools");
  // A reinstall finds its entry there as a whole element and adds nothing.
  engine::WriteEnvironment(f.ctx());
  EXPECT_EQ(reg.GetString(RegRoot::kLocalMachine, kSystem, "PATH"),
            "C:\\Windows;C:\\Tools\\Old;C:\\Tools");
  reg.SetString(RegRoot::kLocalMachine, kSystem, "PATH", "c:\\tools;C:\\Windows");
  engine::WriteEnvironment(f.ctx());
  EXPECT_EQ(reg.GetString(RegRoot::kLocalMachine, kSystem, "PATH"), "c:\\tools;C:\\Windows");
}

TEST(Environment, RemoveDeletesAndLogsNothing) {
  ActionFixture f;
  ASSERT_TRUE(f.ok());
  auto& reg = f.platform().registry;
  reg.SetString(RegRoot::kCurrentUser, "Environment", "OLD_TALLYO", "1");
  f.Script(
      "[ENVIRQN]\r\nTOTAL=2\r\n"
      "A0=OLD_TALLYO\r\nD0=Remove\r\nG0=User\r\n"
      "A1=TALLYO_SKIPPED\r\nB1=Extras\r\nC1=1\r\nG1=User\r\n");
  // Extras is deselected, so the entry tied to it by B1 is skipped.
  f.deselected.insert("Extras");
  engine::WriteEnvironment(f.ctx());
  platform::RegValue v;
  EXPECT_NE(reg.QueryValue(RegRoot::kCurrentUser, "Environment", "OLD_TALLYO", &v), 0);
  EXPECT_NE(reg.QueryValue(RegRoot::kCurrentUser, "Environment", "TALLYO_SKIPPED", &v), 0);
  // Neither the removal nor the skipped entry leaves a record.
  EXPECT_TRUE(f.records().empty());
}

TEST(Environment, NamelessEntryIsRefused) {
  ActionFixture f;
  ASSERT_TRUE(f.ok());
  f.Script("[ENVIRQN]\r\nTOTAL=1\r\nA0=\r\nC0=x\r\nG0=User\r\n");
  engine::WriteEnvironment(f.ctx());
  EXPECT_EQ(f.platform().registry.GetString(RegRoot::kCurrentUser, "Environment", ""), "");
  EXPECT_TRUE(f.records().empty());
  // The refused entry gives exactly one log line, and nothing is written or recorded.
  EXPECT_EQ(f.logLines.size(), 1u);
}

}  // namespace
