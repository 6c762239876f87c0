#include "platform/sim/path_map.h"

#include <gtest/gtest.h>

#include "sim_test_support.h"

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
  simtest::ScratchFolder scratch;
  simtest::WriteText(scratch / "c/Program Files/MyApp/Readme.TXT", "x");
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
