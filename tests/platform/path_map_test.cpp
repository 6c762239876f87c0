#include "platform/sim/path_map.h"

#include <gtest/gtest.h>

#include "support/host_files.h"
#include "support/scratch_folder.h"

using platform::sim::PathMap;
using platform::sim::WildcardMatch;

TEST(PathMap, NormalizesAbsoluteRelativeAndDottedPaths) {
  PathMap map;
  map.Mount('c', "/tmp/c");
  map.Mount('D', "/tmp/d");
  EXPECT_EQ(map.Normalize("c:\\Program Files\\.\\App\\..\\Tool\\", "D:\\").value(),
            "C:\\Program Files\\Tool");
  EXPECT_EQ(map.Normalize("C:/a//b", "D:\\").value(), "C:\\a\\b");
  EXPECT_EQ(map.Normalize("setup.inf", "D:\\").value(), "D:\\setup.inf");
  EXPECT_EQ(map.Normalize("sub\\x.txt", "D:\\media").value(), "D:\\media\\sub\\x.txt");
  EXPECT_EQ(map.Normalize("\\WINDOWS", "C:\\Temp").value(), "C:\\WINDOWS");
  // ".." never climbs above the drive root.
  EXPECT_EQ(map.Normalize("C:\\..\\..\\etc\\passwd", "D:\\").value(), "C:\\etc\\passwd");
  EXPECT_EQ(map.Normalize("C:", "D:\\").value(), "C:\\");
}

TEST(PathMap, RefusesWhatTheSimCannotAddress) {
  PathMap map;
  map.Mount('C', "/tmp/c");
  EXPECT_FALSE(map.Normalize("\\\\server\\share\\x", "C:\\"));
  EXPECT_FALSE(map.Normalize("Q:\\x", "C:\\"));
  EXPECT_FALSE(map.Normalize("relative", ""));
  EXPECT_FALSE(map.ToHost("Q:\\x"));
}

TEST(PathMap, FindsExistingComponentsWithoutRegardToCase) {
  testsupport::ScratchFolder scratch;
  testsupport::WriteFile(scratch / "c/Program Files/MyApp/Readme.TXT", "x");
  PathMap map;
  map.Mount('C', scratch / "c");
  EXPECT_EQ(map.ToHost("C:\\PROGRAM FILES\\myapp\\readme.txt").value(),
            scratch / "c/Program Files/MyApp/Readme.TXT");
  // A missing tail keeps the case it was written in, under the found head.
  EXPECT_EQ(map.ToHost("C:\\program files\\MyApp\\New Folder\\a.txt").value(),
            scratch / "c/Program Files/MyApp/New Folder/a.txt");
}

TEST(PathMap, WildcardsMatchAsTheFileSystemDoes) {
  EXPECT_TRUE(WildcardMatch("*.*", "README"));
  EXPECT_TRUE(WildcardMatch("^!*.*", "^!welcome.lcd"));
  EXPECT_FALSE(WildcardMatch("^!*.*", "welcome.lcd"));
  EXPECT_TRUE(WildcardMatch("*.LCD", "page.lcd"));
  EXPECT_TRUE(WildcardMatch("f?le.*", "FILE"));
  EXPECT_FALSE(WildcardMatch("f?le", "fle"));
  EXPECT_TRUE(WildcardMatch("a*b*c", "aXXbYYc"));
  EXPECT_FALSE(WildcardMatch("a*b*c", "aXXbYY"));
}

// What the lookups remember must never outlive what is on disk: folders and
// names changed behind the map's back are found as they are now.
TEST(PathMap, RememberedLookupsFollowChangesOnDisk) {
  testsupport::ScratchFolder scratch;
  testsupport::WriteFile(scratch / "c/Apps/Tool/one.txt", "1");
  PathMap map;
  map.Mount('C', scratch / "c");
  // A miss reads the folder's names; later misses answer from them.
  EXPECT_EQ(map.ToHost("C:\\apps\\tool\\NEW.TXT").value(), scratch / "c/Apps/Tool/NEW.TXT");
  EXPECT_EQ(map.ToHost("C:\\apps\\tool\\ONE.TXT").value(), scratch / "c/Apps/Tool/one.txt");

  // A name made on the host after the folder was read is found by any case.
  testsupport::WriteFile(scratch / "c/Apps/Tool/Two.Txt", "2");
  EXPECT_EQ(map.ToHost("C:\\APPS\\TOOL\\two.txt").value(), scratch / "c/Apps/Tool/Two.Txt");
  // A removed name is not handed out again: a new name keeps its own case.
  std::filesystem::remove(scratch / "c/Apps/Tool/one.txt");
  EXPECT_EQ(map.ToHost("C:\\apps\\tool\\ONE.TXT").value(), scratch / "c/Apps/Tool/ONE.TXT");

  // The folder replaced by one of another case, then by a file.
  std::filesystem::remove_all(scratch / "c/Apps/Tool");
  testsupport::WriteFile(scratch / "c/Apps/TOOL/three.txt", "3");
  EXPECT_EQ(map.ToHost("C:\\apps\\tool\\Three.txt").value(), scratch / "c/Apps/TOOL/three.txt");
  std::filesystem::remove_all(scratch / "c/Apps/TOOL");
  testsupport::WriteFile(scratch / "c/Apps/tool", "now a file");
  EXPECT_EQ(map.ToHost("C:\\Apps\\Tool\\x").value(), scratch / "c/Apps/tool/x");
}

// Names the sim makes itself are learnt without reading the folder again,
// and a copy of the map shares what the other found.
TEST(PathMap, NamesMadeBySimAreLearnt) {
  testsupport::ScratchFolder scratch;
  testsupport::WriteFile(scratch / "c/Dest/keep.txt", "k");
  PathMap map;
  map.Mount('C', scratch / "c");
  ASSERT_EQ(map.ToHost("C:\\Dest\\A.bin").value(), scratch / "c/Dest/A.bin");
  for (int i = 0; i < 50; ++i) {
    const std::string name = "File" + std::to_string(i) + ".Bin";
    const std::string host = map.ToHost("C:\\Dest\\" + name).value();
    testsupport::WriteFile(host, "x");
    map.NoteCreated(host);
  }
  PathMap copy = map;
  EXPECT_EQ(copy.ToHost("C:\\DEST\\file7.bin").value(), scratch / "c/Dest/File7.Bin");
  EXPECT_EQ(copy.ToHost("C:\\DEST\\file49.BIN").value(), scratch / "c/Dest/File49.Bin");
  EXPECT_EQ(copy.ToHost("C:\\DEST\\file50.bin").value(), scratch / "c/Dest/file50.bin");
  EXPECT_EQ(copy.ToHost("C:\\dest\\KEEP.TXT").value(), scratch / "c/Dest/keep.txt");
}
