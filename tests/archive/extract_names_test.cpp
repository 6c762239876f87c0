/*
 * Checks the two name guards. ExtractedFileName reduces a stored member name to a last component
 * that stays inside the target folder, and returns an empty string when nothing usable remains.
 * IsPlainCabinetName accepts a next-cabinet name only when it is already bare.
 */
#include "archive/extract_names.h"

#include <gtest/gtest.h>

using archive::ExtractedFileName;
using archive::IsPlainCabinetName;

TEST(ExtractedFileName, KeepsOnlyTheLastComponent) {
  EXPECT_EQ(ExtractedFileName("readme.txt"), "readme.txt");
  EXPECT_EQ(ExtractedFileName("sub\\a.txt"), "a.txt");
  EXPECT_EQ(ExtractedFileName("sub/dir/a.txt"), "a.txt");
  EXPECT_EQ(ExtractedFileName("..\\..\\Windows\\evil.dll"), "evil.dll");
  EXPECT_EQ(ExtractedFileName("C:\\Windows\\evil.dll"), "evil.dll");
  EXPECT_EQ(ExtractedFileName("C:evil.dll"), "evil.dll");
  EXPECT_EQ(ExtractedFileName("\\\\server\\share\\evil.dll"), "evil.dll");
  EXPECT_EQ(ExtractedFileName("/etc/passwd"), "passwd");
  // A colon splits too, so a stream suffix leaves only the part after it.
  EXPECT_EQ(ExtractedFileName("file.txt:stream"), "stream");
}

TEST(ExtractedFileName, DropsTrailingDotsAndBlanksAsTheFileSystemDoes) {
  EXPECT_EQ(ExtractedFileName("a.txt."), "a.txt");
  EXPECT_EQ(ExtractedFileName("a.txt . "), "a.txt");
  // A leading dot is kept; only trailing dots and blanks are dropped.
  EXPECT_EQ(ExtractedFileName(".profile"), ".profile");
}

TEST(ExtractedFileName, RefusesNamesThatLeaveNoFileInsideTheFolder) {
  // Empty results cover names that end in a separator or reduce to dots, and names holding
  // characters Windows forbids in file names: wildcards, pipes, angle brackets, quotes and control
  // characters.
  for (const char* name : {"", ".", "..", "...", ". .", "sub\\", "sub\\..", "..\\", "C:", "a/ ",
                           "a?b", "a*b", "a|b", "a<b", "a>b", "a\"b", "tab\there"}) {
    EXPECT_EQ(ExtractedFileName(name), "") << name;
  }
}

TEST(ExtractedFileName, RefusesDeviceNames) {
  for (const char* name : {"NUL", "nul.txt", "sub\\CON", "Aux.dat", "prn", "COM1", "lpt9.log",
                           "CON .txt", "conout$"}) {
    EXPECT_EQ(ExtractedFileName(name), "") << name;
  }
  // The device check matches whole base names only, so longer names that begin with a device name
  // are kept, as is COM10.
  EXPECT_EQ(ExtractedFileName("CONFIG.SYS"), "CONFIG.SYS");
  EXPECT_EQ(ExtractedFileName("COM10"), "COM10");
  EXPECT_EQ(ExtractedFileName("nullable.txt"), "nullable.txt");
}

TEST(IsPlainCabinetName, AcceptsOnlyBareNames) {
  EXPECT_TRUE(IsPlainCabinetName("file2.cab"));
  EXPECT_FALSE(IsPlainCabinetName(""));
  EXPECT_FALSE(IsPlainCabinetName("..\\file2.cab"));
  EXPECT_FALSE(IsPlainCabinetName("C:file2.cab"));
  EXPECT_FALSE(IsPlainCabinetName("disk2/file2.cab"));
  EXPECT_FALSE(IsPlainCabinetName("file2.cab."));
  EXPECT_FALSE(IsPlainCabinetName(".."));
}
