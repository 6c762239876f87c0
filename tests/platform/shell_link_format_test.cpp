// The sim's .lnk writer against the binary layout, and the reader against
// damaged files.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/sim/shell_link_reader.h"
#include "platform/sim/shell_link_writer.h"

using namespace platform::sim;

namespace {

// Reads a little-endian 32-bit value at the given offset, with no bounds check, so callers must
// ensure at + 3 is inside the buffer. The top byte is cast to uint32_t before the shift because
// b[at + 3] would otherwise be promoted to int, and shifting 0x80 or more by 24 would overflow it,
// as it would for the 0xFFFFFFFE icon index.
uint32_t U32At(const std::vector<uint8_t>& b, size_t at) {
  return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<uint32_t>(b[at + 3]) << 24;
}

// Records a failed build as a non-fatal expectation with the writer's message and still returns
// whatever bytes were produced, so the calling test goes on. facts defaults to a value-initialised
// LinkTargetFacts.
std::vector<uint8_t> Build(const platform::ShellLinkData& link, LinkTargetFacts facts = {}) {
  std::vector<uint8_t> bytes;
  std::string error;
  EXPECT_TRUE(BuildShellLink(link, facts, &bytes, &error)) << error;
  return bytes;
}

// The parsing twin of Build: a failure is reported with its message, and the possibly half-filled
// file is still returned.
ShellLinkFile Parse(const std::vector<uint8_t>& bytes) {
  ShellLinkFile file;
  std::string error;
  EXPECT_TRUE(ParseShellLink(bytes.data(), bytes.size(), &file, &error)) << error;
  return file;
}

// Every optional field is set, so every optional flag and string appears in the output. The
// description carries bytes above 0x7F to exercise conversion to UTF-16 and back. The negative
// icon index checks signed storage.
platform::ShellLinkData FullLink() {
  platform::ShellLinkData link;
  link.target = "C:\\Program Files\\Tallyo Notes\\notes.exe";
  link.arguments = "/open \"C:\\My Notes\\first.tno\"";
  link.workingFolder = "C:\\Program Files\\Tallyo Notes";
  link.description = "Tallyo Notes \x80 caf\xE9";  // euro sign, e acute
  link.iconPath = "C:\\Program Files\\Tallyo Notes\\notes.ico";
  link.iconIndex = -2;
  link.showCommand = 3;
  return link;
}

TEST(ShellLinkFormat, HeaderFieldsSitWhereTheFormatPutsThem) {
  // The three facts land in the header as attributes (0x18), size (0x34) and a time value; the
  // header is 0x4C bytes, which the size check before reading any field guards.
  LinkTargetFacts facts{0x20, 0x1234, 0x01D0000000000001ull};
  std::vector<uint8_t> b = Build(FullLink(), facts);
  ASSERT_GE(b.size(), 0x4Cu);
  EXPECT_EQ(U32At(b, 0), 0x4Cu);
  EXPECT_EQ(std::memcmp(b.data() + 4, kLinkClsid, 16), 0);
  EXPECT_EQ(U32At(b, 0x14), kHasLinkInfo | kHasName | kHasWorkingDir | kHasArguments |
                                kHasIconLocation | kIsUnicode);
  EXPECT_EQ(U32At(b, 0x18), 0x20u);        // attributes
  EXPECT_EQ(U32At(b, 0x34), 0x1234u);      // size
  // -2 stored as two's complement in 32 bits reads back as 0xFFFFFFFE.
  EXPECT_EQ(U32At(b, 0x38), 0xFFFFFFFEu);  // icon index -2
  EXPECT_EQ(U32At(b, 0x3C), 3u);           // maximised
  // The link info follows the header: its local base path is the target.
  const uint32_t infoSize = U32At(b, 0x4C);
  // The local base path offset lies 16 bytes into the link info and counts from the start of the
  // link info, not from the start of the file.
  const uint32_t baseOffset = U32At(b, 0x4C + 16);
  ASSERT_LT(baseOffset, infoSize);
  EXPECT_STREQ(reinterpret_cast<const char*>(b.data() + 0x4C + baseOffset),
               "C:\\Program Files\\Tallyo Notes\\notes.exe");
  // Strings are counted UTF-16: the description comes first.
  const size_t name = 0x4C + infoSize;
  // Each string starts with a 16-bit character count, not a byte count: the description's 19 bytes
  // each become one UTF-16 unit, and 'T' is followed by its zero high byte.
  EXPECT_EQ(b[name] | b[name + 1] << 8, 19);
  EXPECT_EQ(b[name + 2], 'T');
  EXPECT_EQ(b[name + 3], 0);
  // The file ends with the terminal block.
  EXPECT_EQ(U32At(b, b.size() - 4), 0u);
}

// The reader's Target() rebuilds the target from the link info, so matching it proves the link
// info round-trips as well as the counted strings.
TEST(ShellLinkFormat, RoundTripKeepsEveryField) {
  ShellLinkFile f = Parse(Build(FullLink()));
  EXPECT_EQ(f.Target(), "C:\\Program Files\\Tallyo Notes\\notes.exe");
  EXPECT_EQ(f.arguments, "/open \"C:\\My Notes\\first.tno\"");
  EXPECT_EQ(f.workingFolder, "C:\\Program Files\\Tallyo Notes");
  EXPECT_EQ(f.description, "Tallyo Notes \x80 caf\xE9");
  EXPECT_EQ(f.iconLocation, "C:\\Program Files\\Tallyo Notes\\notes.ico");
  EXPECT_EQ(f.iconIndex, -2);
  EXPECT_EQ(f.showCommand, 3u);
}

// With only a target set, the flags hold just link info and Unicode, and a default ShellLinkData
// writes kShowNormal as its show command.
TEST(ShellLinkFormat, OptionalPartsAreLeftOutAndTheDefaultShowIsNormal) {
  platform::ShellLinkData link;
  link.target = "D:\\a.exe";
  std::vector<uint8_t> b = Build(link);
  EXPECT_EQ(U32At(b, 0x14), kHasLinkInfo | kIsUnicode);
  EXPECT_EQ(U32At(b, 0x3C), kShowNormal);
  ShellLinkFile f = Parse(b);
  EXPECT_EQ(f.Target(), "D:\\a.exe");
  EXPECT_TRUE(f.description.empty());
  EXPECT_TRUE(f.iconLocation.empty());
}

// A UNC target is split into the share name and the rest, and Target() joins them again. A
// relative target gets no link info at all, yet Target() still returns it.
TEST(ShellLinkFormat, NetworkAndRelativeTargets) {
  platform::ShellLinkData link;
  link.target = "\\\\server\\share\\tools\\t.exe";
  ShellLinkFile f = Parse(Build(link));
  EXPECT_EQ(f.netName, "\\\\server\\share");
  EXPECT_EQ(f.commonPathSuffix, "tools\\t.exe");
  EXPECT_EQ(f.Target(), link.target);
  link.target = "notes.exe";
  f = Parse(Build(link));
  EXPECT_EQ(f.flags & kHasLinkInfo, 0u);
  EXPECT_EQ(f.Target(), "notes.exe");
}

// The limits are exclusive: 1024 argument characters are refused and 1023 accepted. An empty
// target is refused too. The error text names the field that was too long.
TEST(ShellLinkFormat, TextsLongerThanTheLinkObjectTakesAreRefused) {
  std::vector<uint8_t> bytes;
  std::string error;
  platform::ShellLinkData link = FullLink();
  link.target = "C:\\" + std::string(300, 'a');
  EXPECT_FALSE(BuildShellLink(link, {}, &bytes, &error));
  EXPECT_NE(error.find("target"), std::string::npos);
  link = FullLink();
  link.arguments = std::string(1024, 'x');
  EXPECT_FALSE(BuildShellLink(link, {}, &bytes, &error));
  link.arguments = std::string(1023, 'x');
  EXPECT_TRUE(BuildShellLink(link, {}, &bytes, &error));
  link.target.clear();
  EXPECT_FALSE(BuildShellLink(link, {}, &bytes, &error));
}

// n stops four bytes short of the whole file, so every prefix that loses more than the terminal
// block is tried. For a 300-byte file n runs from 0 to 295. Each prefix must fail with a message.
TEST(ShellLinkFormat, EveryTruncationIsRefusedWithoutReadingPastTheEnd) {
  std::vector<uint8_t> whole = Build(FullLink());
  // The terminal block is optional to the reader; anything shorter than the
  // last string is not.
  for (size_t n = 0; n + 4 < whole.size(); ++n) {
    std::vector<uint8_t> cut(whole.begin(), whole.begin() + n);
    ShellLinkFile f;
    std::string error;
    EXPECT_FALSE(ParseShellLink(cut.data(), cut.size(), &f, &error)) << n;
    EXPECT_FALSE(error.empty());
  }
}

TEST(ShellLinkFormat, HostileOffsetsAndSizesAreRefused) {
  const std::vector<uint8_t> whole = Build(FullLink());
  // Takes the buffer by value, so each case damages a fresh copy of whole and writes one
  // little-endian 32-bit value.
  auto refused = [](std::vector<uint8_t> b, size_t at, uint32_t value, const char* why) {
    b[at] = static_cast<uint8_t>(value);
    b[at + 1] = static_cast<uint8_t>(value >> 8);
    b[at + 2] = static_cast<uint8_t>(value >> 16);
    b[at + 3] = static_cast<uint8_t>(value >> 24);
    ShellLinkFile f;
    std::string error;
    EXPECT_FALSE(ParseShellLink(b.data(), b.size(), &f, &error)) << why;
  };
  refused(whole, 0, 0x4D, "header size");
  refused(whole, 4, 0, "class id");
  // A size this near 2^32 overflows when added to the link info's offset, so a sum-based bound
  // alone would not reject it.
  refused(whole, 0x4C, 0xFFFFFFF0u, "link info size");
  // 4 is below the link info's own fixed fields, whose offsets the reader would otherwise read
  // past its end.
  refused(whole, 0x4C, 4, "link info smaller than its header");
  refused(whole, 0x4C + 16, 0x7FFFFFFF, "local path offset");
  refused(whole, 0x4C + 24, 0x7FFFFFFF, "suffix offset");
  // A target ID list claimed longer than the file.
  std::vector<uint8_t> b = whole;
  // Setting the flag makes the reader take the two inserted bytes as the list size; 0xFFFF claims
  // 65535 bytes, more than the file holds.
  b[0x14] |= kHasLinkTargetIdList;
  b.insert(b.begin() + 0x4C, {0xFF, 0xFF});
  ShellLinkFile f;
  std::string error;
  EXPECT_FALSE(ParseShellLink(b.data(), b.size(), &f, &error));
  // An unterminated local path (the terminating zero overwritten).
  b = whole;
  const uint32_t infoSize = U32At(b, 0x4C);
  // Overwrites everything from 0x1C into the link info up to its end with 'x', so no zero ends the
  // local path before the link info ends.
  for (size_t i = 0x4C + 0x1C; i < 0x4C + infoSize; ++i) b[i] = 'x';
  EXPECT_FALSE(ParseShellLink(b.data(), b.size(), &f, &error));
}

TEST(ShellLinkFormat, AnIdListIsSkippedByItsSize) {
  std::vector<uint8_t> b = Build(FullLink());
  b[0x14] |= kHasLinkTargetIdList;
  // The two inserted bytes give a size of 4 and four zero bytes follow. The reader must skip
  // exactly those 4 bytes and still find the link info behind them.
  b.insert(b.begin() + 0x4C, {0x04, 0x00, 0x00, 0x00, 0x00, 0x00});
  ShellLinkFile f = Parse(b);
  EXPECT_EQ(f.idListSize, 4);
  EXPECT_EQ(f.Target(), "C:\\Program Files\\Tallyo Notes\\notes.exe");
}

}  // namespace
