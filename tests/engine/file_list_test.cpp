// data.inf parsing: pairs, fields, limits and hostile input.
#include "engine/file_list.h"

#include <gtest/gtest.h>

#include "engine/folder_path.h"
#include "install_scenario.h"

using engine::FileList;
using engine::ParseFileList;

namespace {

struct Lines {
  std::vector<std::string> lines;
  engine::Logger logger() {
    return [this](const std::string& l) { lines.push_back(l); };
  }
};

TEST(FileListTest, ParsesPairsIntoRecords) {
  // Each pair is a source line, then a record line: folder*options*mask*third|feature. The file
  // name is the last part of the source path, and "x" as options reads as 0. "||Docs|" keeps the
  // bars after the first one in the feature. The directory list drops the trailing backslash.
  const FileList list = ParseFileList(
      "C:\\Author\\bin\\app.exe\r\nDestination Computer\\<InstallDir>*16*64*7|Core\r\n"
      "readme.txt\r\nDestination Computer\\<InstallDir>Docs\\*x*0*0||Docs|\r\n");
  ASSERT_EQ(list.records.size(), 2u);
  EXPECT_EQ(list.records[0].fileName, "app.exe");
  EXPECT_EQ(list.records[0].sourceLine, "C:\\Author\\bin\\app.exe");
  EXPECT_EQ(list.records[0].folder, "Destination Computer\\<InstallDir>");
  EXPECT_EQ(list.records[0].options, 16);
  EXPECT_EQ(list.records[0].osMask, 64);
  EXPECT_EQ(list.records[0].third, 7);
  EXPECT_EQ(list.records[0].feature, "Core");
  EXPECT_EQ(list.records[1].fileName, "readme.txt");
  EXPECT_EQ(list.records[1].options, 0);  // not a number
  EXPECT_EQ(list.records[1].feature, "|Docs|");
  EXPECT_EQ(list.directories, (std::vector<std::string>{"Destination Computer\\<InstallDir>",
                                                        "Destination Computer\\<InstallDir>Docs"}));
}

TEST(FileListTest, TheContainersZeroPaddingEndsTheText) {
  Lines log;
  const std::string padded =
      std::string("app.exe\r\nDestination Computer\\<InstallDir>*0*0*0|\r\n") +
      std::string(11, '\0');
  // The text ends at the first NUL, so eleven trailing NULs produce neither a record nor a log
  // line.
  const FileList list = ParseFileList(padded, log.logger());
  ASSERT_EQ(list.records.size(), 1u);
  EXPECT_TRUE(log.lines.empty()) << log.lines.front();
  // Whatever follows a NUL is not part of the list.
  const char kTwoParts[] = "a.txt\r\nX\\*0*0*0|\r\n\0b.txt\r\nY\\*0*0*0|\r\n";
  // sizeof minus 1 keeps the embedded NUL in the string; the second pair after it is never read.
  const FileList cut = ParseFileList(std::string(kTwoParts, sizeof kTwoParts - 1));
  ASSERT_EQ(cut.records.size(), 1u);
  EXPECT_EQ(cut.records[0].fileName, "a.txt");
}

TEST(FileListTest, HostileRecordsAreRefusedNamingTheirLine) {
  Lines log;
  const std::string longField(455, 'a');
  // Each refusal names the line that failed: the record line for a missing star, a missing bar or
  // an overlong field, and the source line for an empty or overlong source path. A final source
  // line with no record line after it is ignored. 455 characters is one past the 454 limit.
  const FileList list = ParseFileList(
      "a.txt\r\nno stars|x\r\n"           // lines 1-2
      "b.txt\r\nfolder*1*2*3 no bar\r\n"  // 3-4
      "c.txt\r\n" +
          longField +
          "*0*0*0|\r\n"  // 5-6
          "d.txt\r\nfolder*0*0*0|" +
          longField +
          "\r\n"                   // 7-8
          "\r\nfolder*0*0*0|\r\n"  // 9-10: no file name
          + longField +
          "\r\nfolder*0*0*0|\r\n"        // 11-12
          "ok.txt\r\nfolder*0*0*0|\r\n"  // 13-14
          "lonely.txt\r\n",              // 15
      log.logger());
  ASSERT_EQ(list.records.size(), 1u);
  EXPECT_EQ(list.records[0].fileName, "ok.txt");
  ASSERT_EQ(log.lines.size(), 7u);
  EXPECT_EQ(log.lines[0], "data.inf line 2: missing \"*\", record refused");
  EXPECT_EQ(log.lines[1], "data.inf line 4: missing \"|\", record refused");
  EXPECT_EQ(log.lines[2], "data.inf line 6: field longer than 454 characters, record refused");
  EXPECT_EQ(log.lines[3], "data.inf line 8: field longer than 454 characters, record refused");
  EXPECT_EQ(log.lines[4], "data.inf line 9: no file name, record refused");
  EXPECT_EQ(log.lines[5],
            "data.inf line 11: source path longer than 454 characters, record refused");
  EXPECT_EQ(log.lines[6], "data.inf line 15: source path without a record line, ignored");
}

TEST(FileListTest, FieldsOfExactly454CharactersAreKept) {
  const std::string field(454, 'f');
  // Source path, folder and feature each at exactly 454 characters all pass.
  const FileList list = ParseFileList(field + "\r\n" + field + "*0*0*0|" + field + "\r\n");
  ASSERT_EQ(list.records.size(), 1u);
  EXPECT_EQ(list.records[0].folder.size(), 454u);
}

TEST(FileListTest, LineEndingsOfEveryKindSplitLines) {
  // LF, CR and CR LF each end a line, and the last line counts without any line ending.
  const FileList list = ParseFileList("a\nf*0*0*0|\rb\r\nf2*0*0*0|");
  ASSERT_EQ(list.records.size(), 2u);
  EXPECT_EQ(list.records[1].folder, "f2");
  EXPECT_TRUE(ParseFileList("").records.empty());
}

TEST(FileListTest, StarsAfterTheBarBelongToTheFeature) {
  // A bar before the third star does not end the fields. The mask field reads "2|x" and yields its
  // leading 2, and the feature begins after the first bar following the third star.
  const FileList list = ParseFileList("a\r\nf*1*2|x*3|feat*ure\r\n");
  ASSERT_EQ(list.records.size(), 1u);
  EXPECT_EQ(list.records[0].osMask, 2);
  EXPECT_EQ(list.records[0].feature, "feat*ure");
}

TEST(FileListTest, DirectoryListIsCutAt1600WithALogLine) {
  std::string text;
  // 1700 distinct folders D0 to D1699, then D5\, which matches D5 once the trailing backslash is
  // dropped and is not counted again.
  for (int i = 0; i < 1700; ++i) text += "f.txt\r\nD" + std::to_string(i) + "*0*0*0|\r\n";
  text += "g.txt\r\nD5\\*0*0*0|\r\n";
  Lines log;
  const FileList list = ParseFileList(text, log.logger());
  // Every record is kept; only the folder list is capped.
  EXPECT_EQ(list.records.size(), 1701u);
  EXPECT_EQ(list.directories.size(), engine::kMaxDirectories);
  EXPECT_EQ(list.directories.back(), "D1599");
  ASSERT_EQ(log.lines.size(), 1u);
  // 1700 distinct folders less the 1600 kept gives the 100 reported.
  EXPECT_EQ(log.lines[0], "data.inf: 100 folders past the 1600th not created");
}

TEST(FolderPathTest, FiveMissingLevelsFitTheBudgetSixDoNot) {
  enginetest::InstallScenario s;
  auto& files = s.platform().files;
  EXPECT_TRUE(engine::CreateFolderPath(files, "C:\\L1\\L2\\L3\\L4\\L5\\"));
  EXPECT_TRUE(files.IsDirectory("C:\\L1\\L2\\L3\\L4\\L5"));
  EXPECT_FALSE(engine::CreateFolderPath(files, "C:\\M1\\M2\\M3\\M4\\M5\\M6"));
  EXPECT_TRUE(engine::CreateFolderPath(files, "C:\\L1\\L2\\L3\\L4\\L5\\L6"));  // one missing
  s.WriteFile("C:\\Blocked", "file");
  EXPECT_FALSE(engine::CreateFolderPath(files, "C:\\Blocked\\Below"));
  EXPECT_FALSE(engine::CreateFolderPath(files, ""));
}

TEST(FolderPathTest, DeleteShellLeavesTheCurrentDirectoryFirst) {
  enginetest::InstallScenario s;
  auto& files = s.platform().files;
  ASSERT_TRUE(engine::CreateFolderPath(files, "C:\\Run\\Inner"));
  s.WriteFile("C:\\Run\\Inner\\x.txt", "x");
  // The current directory is moved inside the tree that is about to be deleted.
  ASSERT_TRUE(files.ChangeDirectory("C:\\Run\\Inner"));
  EXPECT_TRUE(engine::DeleteShell(files, "C:\\Run\\"));
  EXPECT_FALSE(files.Exists("C:\\Run"));
  // After the delete, the current directory has moved to somewhere still under C:\, and a wildcard
  // in the deleted folder matches nothing.
  EXPECT_EQ(files.CurrentDirectory().rfind("C:\\", 0), 0u);
  EXPECT_EQ(engine::PathKind(files, "C:\\Run\\*"), engine::kPathNothing);
}

}  // namespace
