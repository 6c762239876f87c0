// quillon-pack's extraction session: names that try to leave the output
// folder, time stamps and the read-only attribute on the written files.
#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>

#include "cab_builder.h"
#include "cab_reader_session.h"
#include "memory_files.h"

namespace archive_test {
namespace {

namespace fs = std::filesystem;

TEST(SafeMemberName, KeepsOnlyTheFinalComponent) {
  EXPECT_EQ(pack::SafeMemberName("a.txt"), "a.txt");
  EXPECT_EQ(pack::SafeMemberName("sub\\dir\\a.txt"), "a.txt");
  EXPECT_EQ(pack::SafeMemberName("..\\..\\evil.txt"), "evil.txt");
  EXPECT_EQ(pack::SafeMemberName("/etc/passwd"), "passwd");
  EXPECT_EQ(pack::SafeMemberName("C:evil.txt"), "evil.txt");
  EXPECT_EQ(pack::SafeMemberName("C:\\Windows\\win.ini"), "win.ini");
  EXPECT_EQ(pack::SafeMemberName(".."), "");
  EXPECT_EQ(pack::SafeMemberName("sub\\.."), "");
  EXPECT_EQ(pack::SafeMemberName("dir/"), "");
}

TEST(CabExtractSession, WritesInsideTheFolderWithTimeAndReadOnly) {
  fs::path root = fs::temp_directory_path() / ("qn_cab_tool_" + std::to_string(std::rand()));
  fs::create_directories(root / "out");
  Bytes content = Pattern(600, 41);
  BuiltCabinet cab = StoredCabinet(content, {100, 200, 300});
  cab.files[0].name = "..\\..\\escape.txt";
  cab.files[1].name = "sub/dir/plain.txt";
  cab.files[1].attributes = 0x21;  // read-only, archive
  cab.files[1].date = static_cast<uint16_t>(((2004 - 1980) << 9) | (7 << 5) | 15);
  cab.files[1].time = static_cast<uint16_t>((13 << 11) | (45 << 5) | (30 / 2));
  cab.files[2].name = "..";
  Bytes bytes = cab.Bytes();
  std::ofstream(root / "t.cab", std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), bytes.size());

  pack::CabSessionResult result = pack::RunCabSession(
      (root / "t.cab").string(), pack::CabMode::kExtract, (root / "out").string(), nullptr);
  EXPECT_TRUE(result.ok) << result.error_code;
  EXPECT_EQ(result.skipped, 1);  // ".." has no usable name
  std::vector<std::string> written;
  for (const auto& e : fs::recursive_directory_iterator(root))
    written.push_back(fs::relative(e.path(), root).string());
  std::sort(written.begin(), written.end());
  EXPECT_EQ(written, (std::vector<std::string>{"out", "out/escape.txt", "out/plain.txt", "t.cab"}));

  fs::path plain = root / "out" / "plain.txt";
  EXPECT_EQ(ReadFileBytes(plain.string()), Bytes(content.begin() + 100, content.begin() + 300));
  EXPECT_EQ(fs::status(plain).permissions() & fs::perms::owner_write, fs::perms::none);
  std::tm local{};
  local.tm_year = 104, local.tm_mon = 6, local.tm_mday = 15, local.tm_hour = 13, local.tm_min = 45,
  local.tm_sec = 30, local.tm_isdst = -1;
  auto expected = std::chrono::file_clock::from_sys(
      std::chrono::system_clock::from_time_t(std::mktime(&local)));
  EXPECT_EQ(std::chrono::duration_cast<std::chrono::seconds>(fs::last_write_time(plain) - expected)
                .count(),
            0);

  fs::permissions(plain, fs::perms::owner_write, fs::perm_options::add);
  fs::remove_all(root);
}

TEST(CabExtractSession, TestModeWritesNothingAndReportsTheReadersError) {
  fs::path root = fs::temp_directory_path() / ("qn_cab_tool_" + std::to_string(std::rand()));
  fs::create_directories(root);
  BuiltCabinet cab = StoredCabinet(Pattern(100, 42), {100});
  cab.folders[0].blocks[0].checksum_xor = 1;
  Bytes bytes = cab.Bytes();
  std::ofstream(root / "bad.cab", std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  pack::CabSessionResult result =
      pack::RunCabSession((root / "bad.cab").string(), pack::CabMode::kTest, "", nullptr);
  EXPECT_FALSE(result.ok);
  EXPECT_EQ(result.error_code, 4);
  EXPECT_EQ(std::distance(fs::directory_iterator(root), fs::directory_iterator()), 1);
  fs::remove_all(root);
}

}  // namespace
}  // namespace archive_test
