// INIINFO and INIDATA: declared files, the 50-slot table, the substring
// lookup and the written values.
#include "engine/ini_entries.h"

#include <gtest/gtest.h>

#include "action_fixture.h"

using enginetest::ActionFixture;
using enginetest::Record;

namespace {

// SplitIniPath skips the INI Files prefix and the file name, takes the next part as the section
// and the rest, less one trailing backslash, as the key; missing parts come back empty.
TEST(IniEntries, SplitIniPath) {
  std::string section, key;
  engine::SplitIniPath("INI Files\\a.ini\\Options\\Theme\\", &section, &key);
  EXPECT_EQ(section, "Options");
  EXPECT_EQ(key, "Theme");
  engine::SplitIniPath("INI Files\\a.ini\\Options\\Sub\\Key", &section, &key);
  EXPECT_EQ(section, "Options");
  EXPECT_EQ(key, "Sub\\Key");
  engine::SplitIniPath("INI Files\\a.ini\\Options", &section, &key);
  EXPECT_EQ(section, "Options");
  EXPECT_EQ(key, "");
  engine::SplitIniPath("INI Files", &section, &key);
  EXPECT_EQ(section, "");
}

TEST(IniEntries, DeclaredFilesEntriesAndTheirRecords) {
  ActionFixture f;
  ASSERT_TRUE(f.ok());
  // The user's win.ini, with a key the entries overwrite.
  f.WriteFile(f.folders().windowsFolder + "\\win.ini", "[Tallyo]\r\nMode=user\r\n");
  // Of the five data entries, only the two that name a declared file and carry a key are written;
  // other.ini was never declared and the OnlySection entry has no key.
  f.Script(
      "[INIINFO]\r\nTOTAL=3\r\n"
      "A0=INI Files\\notes.ini\\\r\nC0=<InstallDir>\r\n"
      // The same name again: logged once, the first folder stays.
      "A1=INI Files\\notes.ini\r\nC1=C:\\Elsewhere\r\n"
      "A2=INI Files\\win.ini\r\nC2=<WindowsFolder>\r\n"
      "[INIDATA]\r\nTOTAL=5\r\n"
      "A0=INI Files\\notes.ini\\Paths\\Bin\\\r\nC0=<InstallDir>bin\r\n"
      "A1=INI Files\\win.ini\\Tallyo\\Installed\r\nC1=1\r\n"
      "A2=INI Files\\other.ini\\S\\K\r\nC2=never\r\n"
      "A3=INI Files\\notes.ini\\OnlySection\r\nC3=never\r\n"
      "A4=INI Files\\win.ini\\Tallyo\\Mode\r\nC4=product\r\n");
  EXPECT_EQ(engine::WriteIniEntries(f.ctx()), 1);
  const std::string notes = std::string(ActionFixture::kInstallDir) + "notes.ini";
  const std::string win = f.folders().windowsFolder + "\\win.ini";
  // win.ini was there before: only the key the entry added is logged, never
  // the file, which the removal would delete with the user's settings.
  EXPECT_EQ(f.records(),
            (std::vector<Record>{{"FILE", notes}, {"INIVAL", win + "\tTallyo\tInstalled"}}));
  EXPECT_EQ(f.platform().profile.Read(notes, "Paths", "Bin"),
            std::string(ActionFixture::kInstallDir) + "bin");
  EXPECT_EQ(f.platform().profile.Read(win, "Tallyo", "Installed"), "1");
  // Neither refused entry reached notes.ini, and the duplicate declaration's folder was never
  // used.
  EXPECT_EQ(f.ReadFile(notes).find("never"), std::string::npos);
  EXPECT_FALSE(f.platform().files.Exists("C:\\Elsewhere\\notes.ini"));
}

TEST(IniEntries, LaterDeclaredNameThatOccursInThePathWins) {
  ActionFixture f;
  ASSERT_TRUE(f.ok());
  // Both declared names occur as substrings of the data entry's path, and the later declaration
  // takes it, so the write goes to C:\qnrun\src\a.ini.
  f.Script(
      "[INIINFO]\r\nTOTAL=2\r\n"
      "A0=INI Files\\data.ini\r\nC0=C:\\qnrun\r\n"
      "A1=INI Files\\a.ini\r\nC1=C:\\qnrun\\src\r\n"
      "[INIDATA]\r\nTOTAL=1\r\n"
      "A0=INI Files\\data.ini\\S\\K\r\nC0=v\r\n");
  engine::WriteIniEntries(f.ctx());
  // "a.ini" occurs inside "data.ini" and was declared later.
  EXPECT_EQ(f.platform().profile.Read("C:\\qnrun\\src\\a.ini", "S", "K"), "v");
  EXPECT_FALSE(f.platform().files.Exists("C:\\qnrun\\data.ini"));
}

TEST(IniEntries, FiftySlotsThenRefusals) {
  ActionFixture f;
  ASSERT_TRUE(f.ok());
  // Entries 0 to 50 are 51 distinct names, one more than the 50 slots, so f00 to f49 fill the
  // table. f50 is refused with one line mentioning slots, and its data entry is not written.
  std::string script = "[INIINFO]\r\nTOTAL=52\r\n";
  for (int i = 0; i < 52; ++i) {
    // Entry 51 repeats an earlier name: it takes no slot and is no refusal.
    std::string name =
        i == 51 ? "f07.ini" : "f" + std::string(i < 10 ? "0" : "") + std::to_string(i) + ".ini";
    script += "A" + std::to_string(i) + "=INI Files\\" + name + "\r\nC" + std::to_string(i) +
              "=C:\\qnrun\r\n";
  }
  script +=
      "[INIDATA]\r\nTOTAL=2\r\n"
      "A0=INI Files\\f49.ini\\S\\K\r\nC0=last\r\n"
      "A1=INI Files\\f50.ini\\S\\K\r\nC1=refused\r\n";
  f.Script(script);
  engine::WriteIniEntries(f.ctx());
  // records holds 50 entries, ending with f49's FILE record.
  EXPECT_EQ(f.records().size(), 50u);
  EXPECT_EQ(f.records().back(), (Record{"FILE", "C:\\qnrun\\f49.ini"}));
  EXPECT_EQ(f.platform().profile.Read("C:\\qnrun\\f49.ini", "S", "K"), "last");
  EXPECT_FALSE(f.platform().files.Exists("C:\\qnrun\\f50.ini"));
  int refusals = 0;
  for (const std::string& line : f.logLines) refusals += line.find("slots") != std::string::npos;
  EXPECT_EQ(refusals, 1);

  engine::IniFileTable table;
  // On a fresh table, Register stops growing at kSlots however many distinct names arrive.
  for (int i = 0; i < 60; ++i) table.Register(f.ctx(), "INI Files\\t" + std::to_string(i), "C:\\");
  EXPECT_EQ(table.size(), engine::IniFileTable::kSlots);
}

TEST(IniEntries, NamelessDeclarationIsRefused) {
  ActionFixture f;
  ASSERT_TRUE(f.ok());
  // A declaration with nothing after the prefix takes no slot, so x.ini stays undeclared, its
  // entry is not written and the log holds two lines.
  f.Script(
      "[INIINFO]\r\nTOTAL=1\r\nA0=INI Files\\\r\nC0=C:\\qnrun\r\n"
      "[INIDATA]\r\nTOTAL=1\r\nA0=INI Files\\x.ini\\S\\K\r\nC0=v\r\n");
  engine::WriteIniEntries(f.ctx());
  EXPECT_TRUE(f.records().empty());
  EXPECT_EQ(f.logLines.size(), 2u);
}

}  // namespace
