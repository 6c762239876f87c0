/*
 * Checks byte case folding in the code page against tables of expected upper-case forms, then the
 * name, profile-name and path comparisons and the path and trimming helpers built on that folding.
 * ASCII is expected to fold only a-z, and 0xA0-0xBF is expected to stay unchanged. The two tables
 * give the expected upper form for every byte in their ranges. Up and Down wrap the char-based
 * folding so each byte is compared as a value from 0 to 255.
 */
#include "platform/windows_text.h"

#include <gtest/gtest.h>

#include <string>

using namespace platform;

namespace {

// The upper-case form of each byte of 0x80-0x9F and 0xC0-0xFF, as the code
// page pairs its letters; every other byte outside ASCII stays as it is.
constexpr unsigned char kUpper80To9F[32] = {
    0x80, 0x81, 0x82, 0x83, 0x84, 0x85, 0x86, 0x87, 0x88, 0x89, 0x8A, 0x8B, 0x8C, 0x8D, 0x8E, 0x8F,
    0x90, 0x91, 0x92, 0x93, 0x94, 0x95, 0x96, 0x97, 0x98, 0x99, 0x8A, 0x9B, 0x8C, 0x9D, 0x8E, 0x9F};
// Indexed by the byte minus 0xC0, as kUpper80To9F is indexed by the byte minus 0x80.
constexpr unsigned char kUpperC0ToFF[64] = {
    0xC0, 0xC1, 0xC2, 0xC3, 0xC4, 0xC5, 0xC6, 0xC7, 0xC8, 0xC9, 0xCA, 0xCB, 0xCC, 0xCD, 0xCE, 0xCF,
    0xD0, 0xD1, 0xD2, 0xD3, 0xD4, 0xD5, 0xD6, 0xD7, 0xD8, 0xD9, 0xDA, 0xDB, 0xDC, 0xDD, 0xDE, 0xDF,
    0xC0, 0xC1, 0xC2, 0xC3, 0xC4, 0xC5, 0xC6, 0xC7, 0xC8, 0xC9, 0xCA, 0xCB, 0xCC, 0xCD, 0xCE, 0xCF,
    0xD0, 0xD1, 0xD2, 0xD3, 0xD4, 0xD5, 0xD6, 0xF7, 0xD8, 0xD9, 0xDA, 0xDB, 0xDC, 0xDD, 0xDE, 0x9F};

// The casts matter because char may be signed: bytes above 0x7F go in as negative chars and come
// back as 0-255, ready to compare with the table entries.
unsigned char Up(int c) {
  return static_cast<unsigned char>(UpperNameChar(static_cast<char>(c)));
}
unsigned char Down(int c) {
  return static_cast<unsigned char>(LowerNameChar(static_cast<char>(c)));
}

}  // namespace

TEST(WindowsText, FoldTableOfTheCodePage) {
  for (int c = 0; c < 0x80; ++c) {
    const int upper = (c >= 'a' && c <= 'z') ? c - 0x20 : c;
    EXPECT_EQ(Up(c), upper) << c;
  }
  for (int c = 0x80; c <= 0x9F; ++c) EXPECT_EQ(Up(c), kUpper80To9F[c - 0x80]) << std::hex << c;
  for (int c = 0xA0; c <= 0xBF; ++c) EXPECT_EQ(Up(c), c) << std::hex << c;  // micro sign too
  for (int c = 0xC0; c <= 0xFF; ++c) EXPECT_EQ(Up(c), kUpperC0ToFF[c - 0xC0]) << std::hex << c;

  // The lower-case form undoes exactly the pairs above: both forms make the
  // same names equal.
  for (int c = 0; c < 256; ++c) {
    // A byte counts as a lower-case letter when Up changes it; only when Up leaves it alone does a
    // change by Down mark it as an upper-case letter.
    const bool lowerLetter = Up(c) != c;
    const bool upperLetter = !lowerLetter && Down(c) != c;
    if (lowerLetter) {
      // Round trips both ways mean no two letters fold onto the same byte, so upper and lower
      // folding agree on which names are equal.
      EXPECT_EQ(Down(Up(c)), c) << std::hex << c;
    } else if (upperLetter) {
      EXPECT_EQ(Up(Down(c)), c) << std::hex << c;
    } else {
      // A byte that is no letter must also stay unchanged under Down.
      EXPECT_EQ(Down(c), c) << std::hex << c;
    }
  }
  EXPECT_EQ(Down(0x9F), 0xFF);
  EXPECT_EQ(Down(0xDF), 0xDF);  // sharp s has no capital in the code page
}

TEST(WindowsText, NamesCompareInTheCodePagesCase) {
  // FoldName maps each byte through the upper-case folding, so bytes without a pair stay as they
  // are; LowerName maps the other way and leaves path separators untouched.
  EXPECT_EQ(FoldName("\xc4rger \x9a\x9c\x9e\xff \xdf\xb5"), "\xc4RGER \x8a\x8c\x8e\x9f \xdf\xb5");
  EXPECT_EQ(LowerName("C:\\Programme\\\xdc"
                      "BER"),
            "c:\\programme\\\xfc"
            "ber");
  EXPECT_TRUE(SameName("\xc4rger", "\xe4RGER"));
  EXPECT_TRUE(
      SameName("\x8c"
               "uvre",
               "\x9c"
               "UVRE"));
  // SameName compares byte by byte after folding, so strings of different length never match and
  // one byte never equals two.
  EXPECT_FALSE(
      SameName("Stra\xdf"
               "e",
               "STRASSE"));
  EXPECT_FALSE(SameName("\xf7", "\xd7"));  // division and multiplication signs
  EXPECT_FALSE(SameName("abc", "abcd"));
  // The prefix is folded as well; a prefix longer than the text fails.
  EXPECT_TRUE(StartsWithNoCase("\xc9t\xe9.lan", "\xe9T"));
  EXPECT_FALSE(StartsWithNoCase("\xe9", "\xe9t"));

  // Profile names fold ASCII letters only.
  EXPECT_TRUE(SameProfileName("Setup", "SETUP"));
  EXPECT_FALSE(SameProfileName("\xe9t\xe9", "\xc9T\xc9"));
  // UTF-16 profile names follow the same rule: only ASCII letters fold.
  EXPECT_TRUE(SameProfileName(u"Setup", u"sETUP"));
  EXPECT_FALSE(SameProfileName(u"\u00e9", u"\u00c9"));
}

TEST(WindowsText, PathsCompareAfterSeparatorsAndCase) {
  EXPECT_TRUE(
      SamePath("C:\\Programme\\\xdc"
               "ber\\",
               "c:\\programme\\\xfc"
               "ber"));
  EXPECT_TRUE(SamePath("C:\\a\\\\b", "C:/a/b"));
  EXPECT_TRUE(SamePath("C:\\", "c:\\\\"));
  EXPECT_FALSE(SamePath("C:\\", "C:"));  // "C:" is the current folder of C
  EXPECT_TRUE(SamePath("\\\\srv\\share\\", "\\\\SRV\\share"));
  EXPECT_FALSE(SamePath("\\\\srv\\share", "\\srv\\share"));
  EXPECT_FALSE(SamePath("C:\\a\\..\\b", "C:\\b"));  // dots are not resolved
  EXPECT_FALSE(SamePath("C:\\a b", "C:\\ab"));
}

TEST(WindowsText, PartsOfPaths) {
  struct Case {
    const char* path;
    const char* parent;
    const char* parentWithBackslash;
  };
  // A file's or folder's parent drops any trailing separator, while a root keeps its backslash. A
  // drive root has no parent, but ParentWithBackslash returns the root itself. A bare name or an
  // empty path gives empty, and forward slashes are kept as written.
  for (const Case& c : {Case{"C:\\A\\b.exe", "C:\\A", "C:\\A\\"}, Case{"C:\\b.exe", "C:\\", "C:\\"},
                        Case{"C:\\A\\", "C:\\A", "C:\\A\\"},
                        Case{"layouts/page.lay", "layouts", "layouts/"}, Case{"\\b", "\\", "\\"},
                        Case{"C:\\", "", "C:\\"}, Case{"b.exe", "", ""}, Case{"", "", ""}}) {
    EXPECT_EQ(ParentOf(c.path), c.parent) << c.path;
    EXPECT_EQ(ParentWithBackslash(c.path), c.parentWithBackslash) << c.path;
  }
  EXPECT_EQ(WithBackslash("C:\\A"), "C:\\A\\");
  EXPECT_EQ(WithBackslash("C:\\A\\"), "C:\\A\\");
  // An empty path becomes a single backslash.
  EXPECT_EQ(WithBackslash(""), "\\");

  // By default Trim removes only spaces and tabs; line ends go only when kBlanksAndLineEnds is
  // passed, and an all-blank string trims to empty.
  EXPECT_EQ(Trim(" \t key \t"), "key");
  EXPECT_EQ(Trim("key\r\n"), "key\r\n");
  EXPECT_EQ(Trim(" key\r\n", kBlanksAndLineEnds), "key");
  EXPECT_EQ(TrimLeft("  a b "), "a b ");
  EXPECT_EQ(TrimRight("  a b "), "  a b");
  EXPECT_EQ(Trim(" \t "), "");
}
