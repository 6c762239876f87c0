// Cabinets are outside data: whatever their names hold, nothing is written
// outside the destination folder.
#include <algorithm>

#include "compress_fixture.h"

using namespace compress_test;

namespace {

// Returns the paths in after that are not in before, in sorted order. set_difference needs both
// ranges sorted, so after is taken by value and sorted in place, and before is copied before
// sorting. A path present in both counts as unchanged even if its content changed.
std::vector<std::string> NewFiles(const std::vector<std::string>& before,
                                  std::vector<std::string> after) {
  std::vector<std::string> added;
  std::sort(after.begin(), after.end());
  std::vector<std::string> sorted = before;
  std::sort(sorted.begin(), sorted.end());
  std::set_difference(after.begin(), after.end(), sorted.begin(), sorted.end(),
                      std::back_inserter(added));
  return added;
}

}  // namespace

class HostileCabinet : public CompressTest {
 protected:
  // The host path of a file in the destination folder.
  std::string InRun(const std::string& name) { return Host(runFolder_ + name); }
};

TEST_F(HostileCabinet, NamesWithFolderPartsLandInTheDestinationFolder) {
  // Each name carries folder parts of a different form: parent steps, a drive with root, a
  // forward-slash root, a drive-relative name, a share path and a climb with trailing " . .". The
  // test expects each reduced to its last part, so all six land as evilN.txt in the run folder.
  WriteBuilt("file1.cab", StoredCabinet({{"..\\..\\..\\evil1.txt", "1"},
                                         {"C:\\WINDOWS\\evil2.txt", "2"},
                                         {"/tmp/evil3.txt", "3"},
                                         {"D:evil4.txt", "4"},
                                         {"\\\\server\\share\\evil5.txt", "5"},
                                         {"sub/../../evil6.txt . .", "6"}}));
  // The snapshot is taken after the cabinet is written, so only files the extraction makes count
  // as added.
  const auto before = MachineFiles();
  ASSERT_EQ(Make()->UnCompress(), 1);
  auto added = NewFiles(before, MachineFiles());
  std::vector<std::string> expected;
  for (int i = 1; i <= 6; ++i) expected.push_back(InRun("evil" + std::to_string(i) + ".txt"));
  // NewFiles returns sorted paths, so the expected list must be sorted too for the comparison to
  // hold.
  std::sort(expected.begin(), expected.end());
  // The sim's attribute table may be rewritten; it is not an extracted file.
  added.erase(std::remove_if(added.begin(), added.end(),
                             [](const std::string& p) {
                               return p.find("attributes.txt") != std::string::npos;
                             }),
              added.end());
  EXPECT_EQ(added, expected);
  for (int i = 1; i <= 6; ++i)
    EXPECT_EQ(ReadHost(InRun("evil" + std::to_string(i) + ".txt")), std::to_string(i));
}

TEST_F(HostileCabinet, NamesThatLeaveNoFileFailTheCopy) {
  // None of these names leaves a usable file name: a parent or empty last part, a device name, a
  // wildcard, only dots and spaces, or a bare drive. Each must end the run with a copy failure
  // before after.txt.
  for (const char* bad : {"..", "sub\\", "sub\\..", "NUL", "com1.txt", "a?b", ". .", "C:"}) {
    SCOPED_TRACE(bad);
    // Every case runs in the same fixture, so file1.cab is overwritten and good.txt from earlier
    // passes is still on disk.
    WriteBuilt("file1.cab",
               StoredCabinet({{"good.txt", "fine"}, {bad, "bad"}, {"after.txt", "never"}}));
    const auto before = MachineFiles();
    auto compress = Make();
    EXPECT_EQ(compress->UnCompress(), 0);
    EXPECT_EQ(compress->Status(), archive::kCompressCopyFailed);
    auto added = NewFiles(before, MachineFiles());
    added.erase(std::remove_if(added.begin(), added.end(),
                               [](const std::string& p) {
                                 return p.find("attributes.txt") != std::string::npos;
                               }),
                added.end());
    // good.txt is written again in place; nothing else appears.
    EXPECT_TRUE(added.empty() || added == std::vector<std::string>{InRun("good.txt")});
    EXPECT_EQ(ReadHost(InRun("good.txt")), "fine");
    // Extraction stops at the bad entry, so the member after it is never written.
    EXPECT_FALSE(Files().Exists(runFolder_ + "after.txt"));
  }
}

// Split builds log each file to the uninstall recorder. The ".." entry must produce no FILE line,
// while ok.txt is logged under the installation folder, not the run folder.
TEST_F(HostileCabinet, ASplitBuildRecordsNoPathForAnUnusableName) {
  WriteBuilt("file1.cab", StoredCabinet({{"ok.txt", "ok"}, {"..", "parent"}}));
  auto compress = Make(/*split=*/true);
  EXPECT_EQ(compress->UnCompress(), 0);
  EXPECT_EQ(engine_->lines, std::vector<std::string>{"FILE=" + installFolder_ + "ok.txt"});
}

TEST_F(HostileCabinet, ANextCabinetNamedWithFolderPartsIsRefused) {
  // A real set whose first cabinet sends the reader to "..\e2.cab".
  WriteCabinets(media_, {{"a.bin", Noise(90000, 1)}, {"b.bin", Noise(90000, 2)}}, 48 * 1024);
  std::string bytes = ReadHost(MediaHost("file1.cab"));
  // The terminator is part of the search, so a longer name that merely begins with file2.cab does
  // not match.
  const size_t at = bytes.find(std::string("file2.cab\0", 10));
  ASSERT_NE(at, std::string::npos);
  // Nine bytes replace nine, so the cabinet's length and every offset inside it stay the same.
  bytes.replace(at, 9, "..\\e2.cab");
  WriteHost(MediaHost("file1.cab"), bytes);
  auto compress = Make(/*split=*/true);
  EXPECT_EQ(compress->UnCompress(), 0);
  EXPECT_EQ(compress->Status(), archive::kCompressCopyFailed);
  // The name is refused before any prompt, so the user is never asked to insert a disk for it.
  EXPECT_TRUE(Prompts().empty());
}

TEST_F(HostileCabinet, AFurtherCabinetNamedWithFolderPartsIsRefused) {
  BuiltCabinet first = StoredCabinet({{"a.txt", "a"}});
  // The same check on a hand-built cabinet that names its next cabinet directly, with no real
  // following cabinet on the media.
  first.next_cabinet = "..\\file2.cab";
  first.next_disk = "Disk 2";
  WriteBuilt("file1.cab", first);
  auto compress = Make(/*split=*/true);
  EXPECT_EQ(compress->UnCompress(), 0);
  EXPECT_EQ(compress->Status(), archive::kCompressCopyFailed);
  EXPECT_TRUE(Prompts().empty());
}

TEST_F(HostileCabinet, ASetThatNamesItselfAsNextDoesNotLoop) {
  BuiltCabinet first = StoredCabinet({{"a.txt", "a"}});
  // The name differs from file1.cab only in case. The test expects a copy failure instead of the
  // first cabinet being reopened forever.
  first.next_cabinet = "FILE1.CAB";
  first.next_disk = "Disk 1";
  WriteBuilt("file1.cab", first);
  auto compress = Make(/*split=*/true);
  EXPECT_EQ(compress->UnCompress(), 0);
  EXPECT_EQ(compress->Status(), archive::kCompressCopyFailed);
}
