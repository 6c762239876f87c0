// quillon-pack's extraction session: names that try to leave the output
// folder, time stamps and the read-only attribute on the written files.
#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>

#include "cab_builder.h"
#include "cab_reader_session.h"
#include "member_path.h"
#include "memory_files.h"
#include "support/scratch_folder.h"

namespace archive_test {
namespace {

namespace fs = std::filesystem;

// Writes text to path in binary mode, replacing any earlier contents.
void WriteText(const fs::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

using Parts = std::vector<std::string>;

// As these expectations show, both slash kinds split parts and empty or '.' parts vanish; each
// '..' becomes xx, drive prefixes and leading separators are dropped, and ':' inside a part
// becomes '_'.
TEST(SafeMemberPath, KeepsFoldersButNothingThatLeadsOut) {
  EXPECT_EQ(pack::SafeMemberPath("a.txt"), Parts{"a.txt"});
  EXPECT_EQ(pack::SafeMemberPath("1\\2\\3\\4.c"), (Parts{"1", "2", "3", "4.c"}));
  EXPECT_EQ(pack::SafeMemberPath("..\\..\\evil.txt"), (Parts{"xx", "xx", "evil.txt"}));
  EXPECT_EQ(pack::SafeMemberPath("a\\..\\..\\b/./c"), (Parts{"a", "xx", "xx", "b", "c"}));
  EXPECT_EQ(pack::SafeMemberPath("/etc/passwd"), (Parts{"etc", "passwd"}));
  EXPECT_EQ(pack::SafeMemberPath("C:evil.txt"), Parts{"evil.txt"});
  EXPECT_EQ(pack::SafeMemberPath("C:\\Windows\\win.ini"), (Parts{"Windows", "win.ini"}));
  EXPECT_EQ(pack::SafeMemberPath("\\\\server\\share\\x"), (Parts{"server", "share", "x"}));
  EXPECT_EQ(pack::SafeMemberPath("a.txt:stream"), Parts{"a.txt_stream"});
  EXPECT_EQ(pack::SafeMemberPath(".."), Parts{"xx"});
  // Nothing usable is left, so the list is empty; the session test below counts such a member as
  // skipped.
  EXPECT_EQ(pack::SafeMemberPath("./\\"), Parts{});
  EXPECT_EQ(pack::SafeMemberPath("sub\\.."), (Parts{"sub", "xx"}));
  EXPECT_EQ(pack::SafeMemberPath("dir/"), Parts{"dir"});
}

// Each invalid byte gets its own replacement sequence, while valid multi-byte sequences pass
// through unchanged.
TEST(SafeMemberPath, InvalidUtf8BecomesOneReplacementEach) {
  EXPECT_EQ(pack::ReplaceInvalidUtf8("caf\xC3\xA9"), "caf\xC3\xA9");
  EXPECT_EQ(pack::ReplaceInvalidUtf8("a\xFF"
                                     "b\xC3"),
            "a\xEF\xBF\xBD"
            "b\xEF\xBF\xBD");
  // An overlong slash and a surrogate are invalid byte by byte.
  EXPECT_EQ(pack::ReplaceInvalidUtf8("\xC0\xAF"), "\xEF\xBF\xBD\xEF\xBF\xBD");
  EXPECT_EQ(pack::ReplaceInvalidUtf8("\xED\xA0\x80"), "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD");
  EXPECT_EQ(pack::ReplaceInvalidUtf8("\xF0\x9F\x98\x80"), "\xF0\x9F\x98\x80");
}

TEST(CabExtractSession, WritesInsideTheFolderWithTimeAndReadOnly) {
  fs::path root = testsupport::MakeScratchFolder();
  fs::create_directories(root / "out");
  Bytes content = Pattern(600, 41);
  // Three files cut the 600 bytes at offsets 0, 100 and 300.
  BuiltCabinet cab = StoredCabinet(content, {100, 200, 300});
  cab.files[0].name = "..\\..\\escape.txt";
  cab.files[1].name = "sub/dir/plain.txt";
  cab.files[1].attributes = 0x21;  // read-only, archive
  // Packed date: years since 1980 from bit 9, month from bit 5, day in the low five bits, giving
  // 15 July 2004.
  cab.files[1].date = static_cast<uint16_t>(((2004 - 1980) << 9) | (7 << 5) | 15);
  // Packed time: hour from bit 11, minute from bit 5, seconds halved in the low five bits, giving
  // 13:45:30.
  cab.files[1].time = static_cast<uint16_t>((13 << 11) | (45 << 5) | (30 / 2));
  cab.files[2].name = "./";
  Bytes bytes = cab.Bytes();
  std::ofstream(root / "t.cab", std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), bytes.size());

  pack::CabSessionResult result = pack::RunCabSession(
      (root / "t.cab").string(), pack::CabMode::kExtract, (root / "out").string(), nullptr);
  EXPECT_TRUE(result.ok) << result.error_code;
  EXPECT_EQ(result.skipped, 1);  // "./" has no usable name
  std::vector<std::string> written;
  // Walking root rather than out also shows that nothing landed beside the cabinet.
  for (const auto& e : fs::recursive_directory_iterator(root))
    written.push_back(fs::relative(e.path(), root).string());
  std::sort(written.begin(), written.end());
  // The '..' parts became xx folders inside out, and './' produced no entry.
  EXPECT_EQ(written,
            (std::vector<std::string>{"out", "out/sub", "out/sub/dir", "out/sub/dir/plain.txt",
                                      "out/xx", "out/xx/xx", "out/xx/xx/escape.txt", "t.cab"}));

  fs::path plain = root / "out" / "sub" / "dir" / "plain.txt";
  // The second member is content bytes 100 to 299.
  EXPECT_EQ(ReadFileBytes(plain.string()), Bytes(content.begin() + 100, content.begin() + 300));
  // Attribute 0x21 includes read-only, which must show as no owner write permission.
  EXPECT_EQ(fs::status(plain).permissions() & fs::perms::owner_write, fs::perms::none);
  std::tm local{};
  // tm_year counts from 1900 and tm_mon from 0, so this is 15 July 2004 13:45:30; tm_isdst -1 lets
  // mktime decide daylight saving, because the stamp is read as local time.
  local.tm_year = 104, local.tm_mon = 6, local.tm_mday = 15, local.tm_hour = 13, local.tm_min = 45,
  local.tm_sec = 30, local.tm_isdst = -1;
  auto expected = std::chrono::file_clock::from_sys(
      std::chrono::system_clock::from_time_t(std::mktime(&local)));
  // The comparison is in whole seconds, because the stored stamp has two-second steps and no
  // fraction.
  EXPECT_EQ(std::chrono::duration_cast<std::chrono::seconds>(fs::last_write_time(plain) - expected)
                .count(),
            0);

  // Write permission is given back before removal so the read-only file does not block cleanup.
  fs::permissions(plain, fs::perms::owner_write, fs::perm_options::add);
  fs::remove_all(root);
}

// Links already in the output folder lead nowhere: a link where a file
// goes is replaced, a link where a folder goes fails that member.
TEST(CabExtractSession, ExistingLinksInTheOutputAreNotFollowed) {
  fs::path root = testsupport::MakeScratchFolder();
  fs::create_directories(root / "out");
  fs::create_directories(root / "outside");
  WriteText(root / "outside" / "victim.txt", "keep");
  // a.txt in the output folder is a link to a file outside it.
  fs::create_symlink(root / "outside" / "victim.txt", root / "out" / "a.txt");
  BuiltCabinet cab = StoredCabinet(Pattern(30, 43), {10, 20});
  cab.files[0].name = "a.txt";
  // The backslash makes the second member create folder d on the first run.
  cab.files[1].name = "d\\b.txt";
  Bytes bytes = cab.Bytes();
  std::ofstream(root / "t.cab", std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  pack::CabSessionResult first = pack::RunCabSession(
      (root / "t.cab").string(), pack::CabMode::kExtract, (root / "out").string(), nullptr);
  EXPECT_TRUE(first.ok) << first.message;
  // The link itself was replaced by a 10-byte regular file, and its target kept its contents.
  EXPECT_FALSE(fs::is_symlink(root / "out" / "a.txt"));
  EXPECT_EQ(fs::file_size(root / "out" / "a.txt"), 10u);
  EXPECT_EQ(ReadFileBytes((root / "outside" / "victim.txt").string()), Bytes({'k', 'e', 'e', 'p'}));

  fs::remove_all(root / "out" / "d");
  // On the second run d is a link to outside, so that member must fail rather than write b.txt
  // through it.
  fs::create_directory_symlink(root / "outside", root / "out" / "d");
  pack::CabSessionResult second = pack::RunCabSession(
      (root / "t.cab").string(), pack::CabMode::kExtract, (root / "out").string(), nullptr);
  EXPECT_FALSE(second.ok);
  EXPECT_NE(second.message.find("not a folder"), std::string::npos) << second.message;
  EXPECT_FALSE(fs::exists(root / "outside" / "b.txt"));
  fs::remove_all(root);
}

// The set's cabinets name their parts in lower case; on disk they are in
// upper case, as a set copied from a CD often is.
TEST(CabExtractSession, NextCabinetIsFoundInAnotherCase) {
  fs::path root = testsupport::MakeScratchFolder();
  fs::create_directories(root / "out");
  const fs::path data = fs::path(QN_TEST_DATA) / "cabinets";
  // Only the first part keeps its lower-case name, so finding parts 2 to 5 depends on matching
  // names without regard to case.
  fs::copy_file(data / "cabd_multi_basic_pt1.cab", root / "cabd_multi_basic_pt1.cab");
  for (int part = 2; part <= 5; ++part)
    fs::copy_file(data / ("cabd_multi_basic_pt" + std::to_string(part) + ".cab"),
                  root / ("CABD_MULTI_BASIC_PT" + std::to_string(part) + ".CAB"));
  pack::CabSessionResult result =
      pack::RunCabSession((root / "cabd_multi_basic_pt1.cab").string(), pack::CabMode::kExtract,
                          (root / "out").string(), nullptr);
  EXPECT_TRUE(result.ok) << result.message;
  // The test expects three members from the set, test3.txt among them.
  EXPECT_EQ(result.files, 3);
  EXPECT_TRUE(fs::exists(root / "out" / "test3.txt"));
  fs::remove_all(root);
}

// Names flagged as UTF-8 are written valid, each bad sequence as U+FFFD.
TEST(CabExtractSession, InvalidUtf8NamesAreWrittenWithReplacements) {
  fs::path root = testsupport::MakeScratchFolder();
  fs::create_directories(root / "out");
  BuiltCabinet cab = StoredCabinet(Pattern(10, 44), {5, 5});
  cab.files[0].name = "bad\xFF.txt";
  // Attribute 0x80 is what flags this name as UTF-8; the second file keeps the default attributes.
  cab.files[0].attributes = 0x80;
  cab.files[1].name = "raw\xE9.txt";  // not flagged: the bytes as stored
  Bytes bytes = cab.Bytes();
  std::ofstream(root / "t.cab", std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  pack::CabSessionResult result = pack::RunCabSession(
      (root / "t.cab").string(), pack::CabMode::kExtract, (root / "out").string(), nullptr);
  EXPECT_TRUE(result.ok) << result.message;
  // The invalid byte was replaced in the written name, while the unflagged name keeps its raw
  // byte.
  EXPECT_TRUE(fs::exists(root / "out" / "bad\xEF\xBF\xBD.txt"));
  EXPECT_TRUE(fs::exists(root / "out" / "raw\xE9.txt"));
  fs::remove_all(root);
}

TEST(CabExtractSession, TestModeWritesNothingAndReportsTheReadersError) {
  fs::path root = testsupport::MakeScratchFolder();
  fs::create_directories(root);
  BuiltCabinet cab = StoredCabinet(Pattern(100, 42), {100});
  // Flipping one checksum bit makes the block fail verification when read.
  cab.folders[0].blocks[0].checksum_xor = 1;
  Bytes bytes = cab.Bytes();
  std::ofstream(root / "bad.cab", std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  pack::CabSessionResult result =
      pack::RunCabSession((root / "bad.cab").string(), pack::CabMode::kTest, "", nullptr);
  EXPECT_FALSE(result.ok);
  // The result carries the reader's code, which this corruption is expected to produce as 4.
  EXPECT_EQ(result.error_code, 4);
  // Only bad.cab is in root, so test mode wrote nothing.
  EXPECT_EQ(std::distance(fs::directory_iterator(root), fs::directory_iterator()), 1);
  fs::remove_all(root);
}

}  // namespace
}  // namespace archive_test
