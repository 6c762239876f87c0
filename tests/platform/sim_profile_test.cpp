/*
 * Tests SimProfile's reading and writing of ini files, using real files in a scratch folder
 * accessed through the files_ object it is built with. The fixture's Read helper calls GetString
 * on a buffer filled with guard bytes, so each test can check both the returned count and exactly
 * which bytes were written, and fails if the call wrote past the size it was given.
 * profile_.Read(file, section, key[, size]) is the string-returning form used where only the value
 * matters. The cases cover cutting values and lists to the buffer, how defaults are trimmed, when
 * a write creates or rewrites a file, refused writes, and UTF-16 files.
 */
#include "platform/sim/sim_profile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/host_files.h"
#include "support/path_only_files.h"
#include "support/scratch_folder.h"

namespace {

using platform::sim::SimProfile;
using testsupport::ReadFile;
using testsupport::ScratchFolder;
using testsupport::WriteFile;

using testsupport::IdentityFiles;

// Fills each buffer before a read; trailing bytes still holding this value are taken as never
// written.
constexpr char kSentinel = '\x7f';

class SimProfileTest : public ::testing::Test {
 protected:
  // Runs a read into a buffer of `size` bytes followed by guard bytes, and
  // returns the count with every byte the call wrote.
  struct Answer {
    uint32_t count;
    std::string written;
  };
  // A null section asks for the section list and a null key asks for the key list of that section;
  // written runs up to the last byte the call changed, including terminating zeros.
  Answer Read(const char* section, const char* key, const char* defaultValue, uint32_t size,
              const std::string& file) {
    // Eight extra guard bytes past size let the scan below detect writes beyond the buffer.
    std::vector<char> buffer(size + 8, kSentinel);
    uint32_t count = profile_.GetString(section, key, defaultValue, buffer.data(), size, file);
    // Scanning back from the end over sentinel bytes finds the end of what was written; for
    // example, size 5 with "Valu\0" leaves used at 5.
    size_t used = buffer.size();
    while (used > 0 && buffer[used - 1] == kSentinel) --used;
    EXPECT_LE(used, size) << "wrote past the buffer";
    return {count, std::string(buffer.data(), used)};
  }

  ScratchFolder folder_;
  IdentityFiles files_;
  // Declared after files_ because members are built in declaration order, and profile_ needs
  // files_ to exist already.
  SimProfile profile_{files_};
};

using namespace std::string_literals;

TEST_F(SimProfileTest, ValuesAreCutToTheBuffer) {
  std::string ini = folder_ / "a.ini";
  WriteFile(ini, "[S]\nKey=Value\n");
  // Section and key names match in any case, and the value comes back with its terminating zero.
  EXPECT_EQ(Read("s", "key", nullptr, 255, ini).written, "Value\0"s);
  EXPECT_EQ(Read("S", "Key", nullptr, 255, ini).count, 5u);
  // A value that does not fit is cut to size - 1 characters plus a zero, and the count excludes
  // the zero: size 5 gives "Valu" and 4.
  EXPECT_EQ(Read("S", "Key", nullptr, 5, ini).written, "Valu\0"s);
  EXPECT_EQ(Read("S", "Key", nullptr, 5, ini).count, 4u);
  EXPECT_EQ(Read("S", "Key", nullptr, 1, ini).written, "\0"s);
  // With size 0 nothing at all is written.
  EXPECT_EQ(Read("S", "Key", nullptr, 0, ini).written, "");
  EXPECT_EQ(profile_.Read(ini, "S", "Key", 3), "Va");
}

TEST_F(SimProfileTest, EveryReadSeesTheFileAsItIsNow) {
  // Same size, same path, other bytes; then more files than are kept parsed.
  std::string ini = folder_ / "a.ini";
  WriteFile(ini, "[S]\nKey=one\n");
  EXPECT_EQ(profile_.Read(ini, "S", "Key"), "one");
  WriteFile(ini, "[S]\nKey=two\n");
  EXPECT_EQ(profile_.Read(ini, "S", "Key"), "two");
  std::vector<std::string> others;
  for (int i = 0; i < 6; ++i) {
    others.push_back(folder_ / ("o" + std::to_string(i) + ".ini"));
    WriteFile(others.back(), "[S]\nKey=" + std::to_string(i) + "\n");
    EXPECT_EQ(profile_.Read(others.back(), "S", "Key"), std::to_string(i));
  }
  // The first file is read correctly again after six other files have been read.
  EXPECT_EQ(profile_.Read(ini, "S", "Key"), "two");
  EXPECT_TRUE(profile_.WriteString("S", "Key", "three", ini));
  EXPECT_EQ(profile_.Read(ini, "S", "Key"), "three");
  std::filesystem::remove(ini);
  // Once the file is removed, the read returns an empty string.
  EXPECT_EQ(profile_.Read(ini, "S", "Key"), "");
}

TEST_F(SimProfileTest, ListsNeedASpareByteOrAreCutWithOneZero) {
  std::string ini = folder_ / "a.ini";
  WriteFile(ini, "[Basic]\nk=1\n[basic]\n");
  // "Basic\0basic\0\0" is 13 bytes: whole only from 14 bytes on.
  EXPECT_EQ(Read(nullptr, nullptr, nullptr, 14, ini).written, "Basic\0basic\0\0"s);
  // The count excludes only the final zero of the list: 13 bytes written, count 12.
  EXPECT_EQ(Read(nullptr, nullptr, nullptr, 14, ini).count, 12u);
  // When the list does not fit, it ends with a single zero and the count is size - 2, so 13 gives
  // 11.
  EXPECT_EQ(Read(nullptr, nullptr, nullptr, 13, ini).written, "Basic\0basic\0"s);
  EXPECT_EQ(Read(nullptr, nullptr, nullptr, 13, ini).count, 11u);
  // Eight bytes hold "Basic" and its zero but not "basic", so the list stops after the first whole
  // name.
  EXPECT_EQ(Read(nullptr, nullptr, nullptr, 8, ini).written, "Basic\0\0"s);
  // With 3 bytes even the first name is cut, to "B".
  EXPECT_EQ(Read(nullptr, nullptr, nullptr, 3, ini).written, "B\0"s);
  EXPECT_EQ(Read(nullptr, nullptr, nullptr, 1, ini).count, 0u);
  // The default never stands in for the section list.
  EXPECT_EQ(Read(nullptr, nullptr, "def", 2, ini).written, "\0"s);
  EXPECT_EQ(Read(nullptr, nullptr, "def", 99, folder_ / "missing.ini").written, "\0"s);
}

// When a section's key list reads as empty, the default is written in its place.
TEST_F(SimProfileTest, KeyListsThatReadEmptyGiveTheDefault) {
  std::string ini = folder_ / "a.ini";
  WriteFile(ini, "[Full]\nk=1\n[Empty]\n[Comments]\n;c=1\nodd\n[Blank]\n=v\nk=1\n");
  // Full's key list "k\0\0" fits in 99 bytes, so the default is not used.
  EXPECT_EQ(Read("Full", nullptr, "def", 99, ini).written, "k\0\0"s);
  // At 2 bytes the default is what comes back, cut to one character, while 3 bytes give the key
  // list cut with one zero.
  EXPECT_EQ(Read("Full", nullptr, "def", 2, ini).written, "d\0"s);
  EXPECT_EQ(Read("Full", nullptr, "def", 3, ini).written, "k\0"s);
  EXPECT_EQ(Read("Empty", nullptr, "def", 99, ini).written, "def\0"s);
  EXPECT_EQ(Read("Comments", nullptr, "def", 99, ini).written, "def\0"s);
  // Blank's first key name is empty, so its list starts with a zero and reads as empty even though
  // k follows.
  EXPECT_EQ(Read("Blank", nullptr, "def", 99, ini).written, "def\0"s);
  EXPECT_EQ(Read("Missing", nullptr, "def", 99, ini).written, "def\0"s);
}

// Only trailing spaces are removed from a default, and a default wrapped in double quotes loses
// the quotes.
TEST_F(SimProfileTest, DefaultsLoseTrailingSpacesAndQuotes) {
  std::string ini = folder_ / "missing.ini";
  EXPECT_EQ(Read("S", "k", "  def  ", 99, ini).written, "  def\0"s);
  // A default made only of spaces comes back as a single space.
  EXPECT_EQ(Read("S", "k", "   ", 99, ini).written, " \0"s);
  // A trailing tab is kept.
  EXPECT_EQ(Read("S", "k", "a\t", 99, ini).written, "a\t\0"s);
  EXPECT_EQ(Read("S", "k", "\"q\"  ", 99, ini).written, "q\0"s);
  // Single quotes are not removed, and a leading space stays.
  EXPECT_EQ(Read("S", "k", " 'q'", 99, ini).written, " 'q'\0"s);
  // The count for a cut default also excludes the zero: size 4 gives "def" and 3.
  EXPECT_EQ(Read("S", "k", "default", 4, ini).count, 3u);
  // A null default gives an empty string.
  EXPECT_EQ(Read("S", "k", nullptr, 9, ini).written, "\0"s);
}

TEST_F(SimProfileTest, WritesCreateTheFileOnlyWhenSomethingIsWritten) {
  std::string ini = folder_ / "new.ini";
  // Deleting a key or a section from a file that does not exist reports success and creates
  // nothing.
  EXPECT_TRUE(profile_.WriteString("S", "k", nullptr, ini));
  EXPECT_TRUE(profile_.WriteString("S", nullptr, nullptr, ini));
  EXPECT_FALSE(std::filesystem::exists(ini));
  EXPECT_TRUE(profile_.WriteString("S", "k", "v", ini));
  // The new file uses CRLF line endings and the form "k=v" with no spaces.
  EXPECT_EQ(ReadFile(ini), "[S]\r\nk=v\r\n");
  EXPECT_EQ(profile_.Read(ini, "S", "k"), "v");
  // Nothing but the file itself is left in the folder.
  size_t entries = 0;
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(folder_.str())) {
    ++entries;
  }
  EXPECT_EQ(entries, 1u);
}

TEST_F(SimProfileTest, UnchangedFilesAreNotRewritten) {
  std::string ini = folder_ / "a.ini";
  WriteFile(ini, "[S]\n  k = 1 \n\n");
  // The section and key differ only in case and the value " 1" matches the stored one, so the
  // write changes nothing and the file is left as it was.
  EXPECT_TRUE(profile_.WriteString("s", "K", " 1", ini));
  EXPECT_TRUE(profile_.WriteString("S", "x", nullptr, ini));
  EXPECT_TRUE(profile_.WriteString("T", nullptr, nullptr, ini));
  EXPECT_EQ(ReadFile(ini), "[S]\n  k = 1 \n\n");
  // A real change rewrites the whole file in its own layout: CRLF endings and "k=2" with no
  // spaces, dropping the original spacing and the blank line.
  EXPECT_TRUE(profile_.WriteString("S", "k", "2", ini));
  EXPECT_EQ(ReadFile(ini), "[S]\r\nk=2\r\n");
}

TEST_F(SimProfileTest, RefusedWrites) {
  std::string ini = folder_ / "a.ini";
  WriteFile(ini, "[S]\nk=1\n");
  // Writes fail for a null section, a folder that does not exist, a path that is itself a folder,
  // and a file without write permission.
  EXPECT_FALSE(profile_.WriteString(nullptr, "k", "v", ini));
  EXPECT_FALSE(profile_.WriteString("S", "k", "v", folder_ / "no/such/folder.ini"));
  EXPECT_FALSE(profile_.WriteString("S", "k", "v", folder_.str()));  // a folder
  std::filesystem::permissions(ini, std::filesystem::perms::owner_write,
                               std::filesystem::perm_options::remove);
  EXPECT_FALSE(profile_.WriteString("S", "k", "2", ini));
  // The refused write leaves the file's bytes unchanged.
  EXPECT_EQ(ReadFile(ini), "[S]\nk=1\n");
  // A folder reads as a missing file.
  EXPECT_EQ(Read("S", "k", "d", 9, folder_.str()).written, "d\0"s);
}

TEST_F(SimProfileTest, UnicodeFilesStayUnicode) {
  std::string ini = folder_ / "u.ini";
  // Starts with the FF FE byte order mark of UTF-16 little-endian text.
  WriteFile(ini, "\xff\xfe"s + "[\0S\0]\0\r\0\n\0"s);
  EXPECT_TRUE(profile_.WriteString("S", "k", "\xe9\x80", ini));
  // The new line is added as 16-bit units after the existing bytes, and the byte order mark is
  // kept.
  EXPECT_EQ(ReadFile(ini), "\xff\xfe[\0S\0]\0\r\0\n\0k\0=\0\xe9\0\xac\x20\r\0\n\0"s);
  // Reading the value back returns the same bytes that were written.
  EXPECT_EQ(profile_.Read(ini, "S", "k"), "\xe9\x80");
}

}  // namespace
