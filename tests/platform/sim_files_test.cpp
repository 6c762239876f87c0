/*
 * Tests SimFiles, which maps Windows drive paths onto host folders through a PathMap, keeps file
 * attributes in a side table file, and follows Windows rules for case, reserved names, read-only
 * files and read-only drives. The fixture mounts C and D on scratch subfolders and starts in D:\,
 * which plays the media root. Some tests write through the service and then inspect the host
 * folders directly, or open a second SimFiles on the same attribute file to show what persists.
 * Copies must leave no partial file behind, even when the host refuses to let a file grow.
 */
#include "platform/sim/sim_files.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <algorithm>
#include <csignal>
#include <fstream>

#include "support/host_files.h"
#include "support/scratch_folder.h"

using namespace platform;
using platform::sim::SimFiles;

namespace {

// Gives each test an empty scratch tree and a SimFiles over it. scratch is declared before files,
// so files is destroyed first, while its folders still exist.
class SimFilesTest : public ::testing::Test {
 protected:
  SimFilesTest() {
    std::filesystem::create_directories(scratch / "c");
    std::filesystem::create_directories(scratch / "d");
    sim::PathMap map;
    map.Mount('C', scratch / "c");
    map.Mount('D', scratch / "d");
    // The last argument is the starting current directory. The attribute file is only a path here;
    // the PlainFiles test shows it is not created until some attribute differs from the default.
    files = std::make_unique<SimFiles>(map, scratch / "attributes.txt", "D:\\");
  }
  testsupport::ScratchFolder scratch;
  std::unique_ptr<SimFiles> files;
};

}  // namespace

// The relative name resolves against D:\, and an uppercase name finds the lowercase host file. A
// failed ChangeDirectory leaves the current directory where it was.
TEST_F(SimFilesTest, CurrentDirectoryIsTheMediaRootAndRelativePathsUseIt) {
  EXPECT_EQ(files->CurrentDirectory(), "D:\\");
  testsupport::WriteFile(scratch / "d/setup.nsx", "x");
  EXPECT_TRUE(files->Exists("setup.nsx"));
  EXPECT_TRUE(files->Exists("D:\\SETUP.NSX"));
  EXPECT_FALSE(files->ChangeDirectory("D:\\missing"));
  EXPECT_EQ(files->CurrentDirectory(), "D:\\");
}

TEST_F(SimFilesTest, DirectoriesNeedTheirParentAndDriveRootsStay) {
  // Fails because C:\a does not exist yet: parents are never created implicitly. The next two
  // calls show that C:\A\b then finds the existing a regardless of case.
  EXPECT_FALSE(files->MakeDirectory("C:\\a\\b"));
  EXPECT_TRUE(files->MakeDirectory("C:\\a"));
  EXPECT_TRUE(files->MakeDirectory("C:\\A\\b"));
  EXPECT_EQ(files->GetAttributes("c:\\a\\B"), kAttrDirectory);
  EXPECT_FALSE(files->RemoveEmptyDirectory("C:\\a"));  // not empty
  // A drive root can't be removed as a tree, even though RemoveTree of a folder below it succeeds.
  EXPECT_FALSE(files->RemoveTree("C:\\"));
  EXPECT_TRUE(files->RemoveTree("C:\\a"));
  EXPECT_FALSE(files->Exists("C:\\a"));
}

TEST_F(SimFilesTest, ReadOnlyIsEnforcedAndAttributesSurviveReopening) {
  testsupport::WriteFile(scratch / "c/f.txt", "old");
  testsupport::WriteFile(scratch / "d/new.txt", "new");
  // A file with no table entry reports archive only, the default.
  EXPECT_EQ(files->GetAttributes("C:\\f.txt"), kAttrArchive);
  ASSERT_TRUE(files->SetAttributes("C:\\f.txt", kAttrReadOnly | kAttrHidden));
  EXPECT_FALSE(files->RemoveFile("C:\\f.txt"));
  EXPECT_FALSE(files->Copy("D:\\new.txt", "C:\\F.TXT", false));
  EXPECT_EQ(testsupport::ReadFile(scratch / "c/f.txt"), "old");

  // A second instance with only C mounted loads the table the first one wrote, showing that
  // SetAttributes saved it.
  sim::PathMap map;
  map.Mount('C', scratch / "c");
  SimFiles reopened(map, scratch / "attributes.txt", "C:\\");
  std::string error;
  ASSERT_TRUE(reopened.LoadAttributes(&error)) << error;
  EXPECT_EQ(reopened.GetAttributes("C:\\f.txt"), kAttrReadOnly | kAttrHidden);

  ASSERT_TRUE(files->SetAttributes("C:\\f.txt", kAttrNormal));
  EXPECT_TRUE(files->Copy("D:\\new.txt", "C:\\f.txt", false));
  EXPECT_EQ(testsupport::ReadFile(scratch / "c/f.txt"), "new");
  EXPECT_TRUE(files->RemoveFile("C:\\f.txt"));
}

TEST_F(SimFilesTest, CopyKeepsTimeAndRespectsFailIfExists) {
  testsupport::WriteFile(scratch / "d/a.bin", "payload");
  // An arbitrary time stamp; copying must carry it over exactly. The same copy with failIfExists
  // then fails on a differently cased name because the file exists, and a copy into a missing
  // folder fails because parents are not created.
  FileTime stamp{132000000000000000ULL};
  ASSERT_TRUE(files->SetLastWriteTime("D:\\a.bin", stamp));
  ASSERT_TRUE(files->Copy("D:\\a.bin", "C:\\a.bin", true));
  FileTime copied;
  ASSERT_TRUE(files->GetLastWriteTime("C:\\a.bin", &copied));
  EXPECT_EQ(copied, stamp);
  EXPECT_FALSE(files->Copy("D:\\a.bin", "C:\\A.BIN", true));
  EXPECT_FALSE(files->Copy("D:\\a.bin", "C:\\missing\\a.bin", false));
}

TEST_F(SimFilesTest, CopyThatFailsLeavesTheDestinationAsItWas) {
  testsupport::WriteFile(scratch / "d/big.bin", std::string(200000, 'b'));
  testsupport::WriteFile(scratch / "c/big.bin", "the old file");
  // A full disk: no file may grow past 64 KiB while the limit holds.
  struct rlimit saved;
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  auto previous = std::signal(SIGXFSZ, SIG_IGN);
  struct rlimit small = saved;
  small.rlim_cur = 65536;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  const bool copied = files->Copy("D:\\big.bin", "C:\\big.bin", false);
  const bool copiedNew = files->Copy("D:\\big.bin", "C:\\new.bin", false);
  setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, previous);
  EXPECT_FALSE(copied);
  EXPECT_FALSE(copiedNew);
  // The old file survives and nothing else appears in the folder, so a failed copy leaves neither
  // a truncated destination nor a temporary file. With the limit lifted, the same copy writes all
  // 200000 bytes.
  EXPECT_EQ(testsupport::ReadFile(scratch / "c/big.bin"), "the old file");
  std::vector<std::string> left;
  for (const auto& entry : std::filesystem::directory_iterator(scratch / "c"))
    left.push_back(entry.path().filename().string());
  EXPECT_EQ(left, std::vector<std::string>{"big.bin"}) << "no partial or temporary file";
  EXPECT_TRUE(files->Copy("D:\\big.bin", "C:\\big.bin", false));
  EXPECT_EQ(std::filesystem::file_size(scratch / "c/big.bin"), 200000u);
}

TEST_F(SimFilesTest, NamesFollowWindowsRules) {
  testsupport::WriteFile(scratch / "d/new.txt", "new");
  // Each name breaks a rule: a forbidden character (|, a control byte, quote, >, colon), or a
  // reserved device name, with or without an extension or as a middle component. HostPath gives an
  // empty string for each of them.
  for (const char* bad : {"C:\\a|b", "C:\\ctl\x01", "C:\\q\"x", "C:\\gt>", "C:\\CON", "C:\\aux.txt",
                          "C:\\LPT1.doc", "C:\\a:b", "C:\\sub\\nul\\x"}) {
    EXPECT_FALSE(files->MakeDirectory(bad)) << bad;
    EXPECT_FALSE(files->Copy("D:\\new.txt", bad, false)) << bad;
    EXPECT_EQ(files->HostPath(bad), "") << bad;
  }
  EXPECT_TRUE(std::filesystem::is_empty(scratch / "c")) << "nothing made on the host";
  // Trailing dots and blanks are dropped, as Windows drops them.
  ASSERT_TRUE(files->MakeDirectory("C:\\trail. . "));
  EXPECT_TRUE(std::filesystem::is_directory(scratch / "c/trail"));
  ASSERT_TRUE(files->Copy("D:\\new.txt", "C:\\trail\\f.txt .", false));
  EXPECT_TRUE(files->Exists("C:\\trail.\\f.txt"));
  EXPECT_EQ(testsupport::ReadFile(scratch / "c/trail/f.txt"), "new");
  EXPECT_EQ(files->Find("C:\\trail\\*.txt").size(), 1u) << "patterns still search";
}

// The media is read as a CD is: a relative destination resolved against it
// (the current folder) writes nothing into the host's media folder.
TEST_F(SimFilesTest, MediaDriveIsReadOnly) {
  // The drive letter is accepted in lower case.
  files->SetReadOnlyDrive('d');
  testsupport::WriteFile(scratch / "d/setup.nsx", "x");
  testsupport::WriteFile(scratch / "c/f.txt", "c");
  EXPECT_FALSE(files->MakeDirectory("..\\ESC"));
  EXPECT_FALSE(files->Copy("C:\\f.txt", "ESC.txt", false));
  EXPECT_FALSE(files->Copy("C:\\f.txt", "D:\\setup.nsx", false));
  EXPECT_FALSE(files->Move("D:\\setup.nsx", "C:\\moved.nsx"));
  EXPECT_FALSE(files->RemoveFile("setup.nsx"));
  EXPECT_FALSE(files->SetAttributes("D:\\setup.nsx", kAttrHidden));
  // The native path of a missing media file lies outside the media folder, so a write through it
  // can't land there, while an existing media file still maps to its real host file.
  EXPECT_EQ(files->NativePath("D:\\new.log").find(scratch / "d"), std::string::npos);
  EXPECT_EQ(files->NativePath("D:\\setup.nsx"), scratch / "d/setup.nsx");
  EXPECT_TRUE(files->Copy("D:\\setup.nsx", "C:\\setup.nsx", false)) << "reading goes on";
  std::vector<std::string> media;
  for (const auto& entry : std::filesystem::directory_iterator(scratch / "d"))
    media.push_back(entry.path().filename().string());
  EXPECT_EQ(media, std::vector<std::string>{"setup.nsx"});
  EXPECT_EQ(testsupport::ReadFile(scratch / "d/setup.nsx"), "x");
}

TEST_F(SimFilesTest, MoveCarriesAttributesAndFindMatchesWithoutCase) {
  // '^' and '!' are matched literally, so ^!*.* finds the two ^! files and not other.txt.
  testsupport::WriteFile(scratch / "d/^!welcome.lcd", "page");
  testsupport::WriteFile(scratch / "d/^!logo.bmp", "bmp");
  testsupport::WriteFile(scratch / "d/other.txt", "x");
  auto found = files->Find("D:\\^!*.*");
  ASSERT_EQ(found.size(), 2u);
  ASSERT_TRUE(files->SetAttributes("D:\\^!logo.bmp", kAttrHidden));
  ASSERT_TRUE(files->MakeDirectory("D:\\theme"));
  // The move keeps the hidden attribute under its new name, which is then read back in another
  // case.
  ASSERT_TRUE(files->Move("D:\\^!logo.bmp", "D:\\THEME\\logo.bmp"));
  EXPECT_EQ(files->GetAttributes("D:\\theme\\LOGO.BMP"), kAttrHidden);
  EXPECT_FALSE(files->Exists("D:\\^!logo.bmp"));
  // Folders other than a root list "." and "..".
  auto inTheme = files->Find("D:\\theme\\*.*");
  std::vector<std::string> names;
  for (auto& e : inTheme) names.push_back(e.name);
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{".", "..", "logo.bmp"}));
}

TEST_F(SimFilesTest, DamagedAttributeTableIsReportedWithItsLine) {
  testsupport::WriteFile(scratch / "attributes.txt", "1\tc:\\a\nnot-hex-and-no-tab\n");
  std::string error;
  EXPECT_FALSE(files->LoadAttributes(&error));
  EXPECT_NE(error.find("line 2"), std::string::npos) << error;
}

TEST_F(SimFilesTest, MovingAFolderCarriesTheAttributesOfItsContents) {
  testsupport::WriteFile(scratch / "c/old/sub/f.txt", "x");
  ASSERT_TRUE(files->SetAttributes("C:\\old\\sub\\f.txt", kAttrReadOnly));
  ASSERT_TRUE(files->SetAttributes("C:\\old\\sub", kAttrHidden));
  // Moving the folder moves the table entries of everything under it: the file keeps read-only and
  // the subfolder reports directory plus hidden.
  ASSERT_TRUE(files->Move("C:\\old", "C:\\new"));
  EXPECT_EQ(files->GetAttributes("C:\\new\\sub\\f.txt"), kAttrReadOnly);
  EXPECT_EQ(files->GetAttributes("C:\\new\\sub"), kAttrDirectory | kAttrHidden);
  // A new file at the old path reports the default archive, so no stale entry was left behind for
  // the old paths.
  testsupport::WriteFile(scratch / "c/old/sub/f.txt", "y");  // a new file at the old place
  EXPECT_EQ(files->GetAttributes("C:\\old\\sub\\f.txt"), kAttrArchive);
}

TEST_F(SimFilesTest, PlainFilesLeaveTheAttributeTableAlone) {
  // Fifty plain copies and setting archive, the default, write no table. Read-only is the first
  // value that creates it.
  testsupport::WriteFile(scratch / "d/plain.txt", "x");
  for (int i = 0; i < 50; ++i)
    ASSERT_TRUE(files->Copy("D:\\plain.txt", "C:\\copy" + std::to_string(i) + ".txt", false));
  ASSERT_TRUE(files->SetAttributes("C:\\copy0.txt", kAttrArchive));
  EXPECT_FALSE(std::filesystem::exists(scratch / "attributes.txt"));
  ASSERT_TRUE(files->SetAttributes("C:\\copy1.txt", kAttrReadOnly));
  EXPECT_TRUE(std::filesystem::exists(scratch / "attributes.txt"));
  // "Normal" clears the archive bit too, so it is worth keeping.
  ASSERT_TRUE(files->SetAttributes("C:\\copy1.txt", kAttrNormal));
  EXPECT_EQ(files->GetAttributes("C:\\copy1.txt"), kAttrNormal);
  // Setting archive again removes the entry, which leaves the table empty rather than deleting it.
  ASSERT_TRUE(files->SetAttributes("C:\\copy1.txt", kAttrArchive));
  EXPECT_EQ(testsupport::ReadFile(scratch / "attributes.txt"), "");
}

// A file written through its native path, behind the files service, is
// found without regard to case right after, even in a folder whose names
// were read a moment before.
TEST(SimFiles, FileMadeThroughNativePathIsFoundByAnyCase) {
  // Files are created behind the service through NativePath, right after an Exists call that
  // listed the folder, so any cached listing of Data is stale. Each lowercase lookup must still
  // find the new file.
  testsupport::ScratchFolder scratch;
  std::filesystem::create_directories(scratch / "c/Data");
  platform::sim::PathMap map;
  map.Mount('C', scratch / "c");
  platform::sim::SimFiles files(map, scratch / "attributes.txt", "C:\\");
  for (int i = 0; i < 20; ++i) {
    const std::string name = "C:\\Data\\Part" + std::to_string(i) + ".DAT";
    EXPECT_FALSE(files.Exists(name));
    std::ofstream(files.NativePath(name), std::ios::binary) << i;
    EXPECT_TRUE(files.Exists("c:\\data\\part" + std::to_string(i) + ".dat")) << name;
  }
  ASSERT_TRUE(files.Copy("C:\\Data\\Part3.DAT", "C:\\Data\\Copy.dat", true));
  // failIfExists applies across case: COPY.DAT names the existing Copy.dat, so the copy fails and
  // the content 3 remains.
  EXPECT_FALSE(files.Copy("C:\\Data\\Part4.DAT", "c:\\DATA\\COPY.DAT", true));
  EXPECT_EQ(testsupport::ReadFile(scratch / "c/Data/Copy.dat"), "3");
}
