// The cabinet writer against the reference readers: every cabinet must pass
// cabextract's test mode and extract byte-identically with cabextract and gcab.
#include "cab_writer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ctime>
#include <map>

#include "cab_write_format.h"
#include "pack_error.h"
#include "pack_test_util.h"
#include "support/host_files.h"

namespace {

using packtest::Quote;
using packtest::ScratchDir;
namespace fs = std::filesystem;

// One cabinet member: the name stored in the cabinet and its exact content.
struct Member {
  std::string name;
  std::string bytes;
};

// Cabinet fields are little-endian, so the bytes 0x01 0x02 at at read as 0x0201.
std::uint16_t U16(const std::string& b, std::size_t at) {
  return static_cast<std::uint16_t>(static_cast<unsigned char>(b[at]) |
                                    static_cast<unsigned char>(b[at + 1]) << 8);
}
// Low half first: the bytes 01 02 03 04 read as 0x04030201.
std::uint32_t U32(const std::string& b, std::size_t at) {
  return U16(b, at) | static_cast<std::uint32_t>(U16(b, at + 2)) << 16;
}

// Cabinets are named file1.cab, file2.cab and so on, on disks "Disk 1", "Disk 2"; the
// single-cabinet tests pass the default limit of 0 and expect one cabinet, and the set ID 0x4242
// is checked in each split cabinet.
pack::CabSetOptions Options(const fs::path& folder, pack::CabCompression compression,
                            std::uint64_t limit = 0) {
  pack::CabSetOptions options;
  options.folder = folder;
  options.cabinet_name = [](int n) { return "file" + std::to_string(n) + ".cab"; };
  options.disk_name = [](int n) { return "Disk " + std::to_string(n); };
  options.max_cabinet_size = limit;
  options.compression = compression;
  options.set_id = 0x4242;
  return options;
}

class CabWriterTest : public ::testing::TestWithParam<pack::CabCompression> {
 protected:
  ScratchDir dir_{"cabw"};

  // Writes the members as source files and packs them in that order.
  std::vector<fs::path> Pack(const std::vector<Member>& members, std::uint64_t limit = 0,
                             const std::vector<std::size_t>& new_folder_before = {}) {
    // Sources go to src and cabinets to cab; each source file is named m<index>, apart from the
    // name the member gets in the cabinet.
    fs::create_directories(dir_ / "src");
    fs::create_directories(dir_ / "cab");
    pack::CabWriter writer(Options(dir_ / "cab", GetParam(), limit));
    for (std::size_t i = 0; i < members.size(); ++i) {
      // NewFolder is called before each member whose index is listed, so {2, 5, 7} starts folders
      // at members 0, 2, 5 and 7, four in all.
      for (std::size_t at : new_folder_before)
        if (at == i) writer.NewFolder();
      const fs::path source = dir_ / "src" / ("m" + std::to_string(i));
      testsupport::WriteFile(source, members[i].bytes);
      // The stamp is taken from the source file just written.
      writer.AddFile(source, members[i].name, pack::StampOfFile(source));
    }
    // Finish writes the cabinets and returns their paths; the tests treat element 0 as the first
    // cabinet of the set.
    return writer.Finish();
  }

  void ExpectExtractsIdentically(const fs::path& first_cab, const std::vector<Member>& members) {
    // Test mode checks the data without writing files; a WARNING in the output fails the test even
    // when the exit status is 0.
    const auto test = packtest::Run("cabextract -q -t " + Quote(first_cab));
    EXPECT_EQ(test.status, 0) << test.output;
    EXPECT_EQ(test.output.find("WARNING"), std::string::npos) << test.output;

    const fs::path out = dir_ / "cabextract";
    // Only the first cabinet is named, and cabextract follows the next-cabinet links through a
    // split set.
    const auto run = packtest::Run("cabextract -q -d " + Quote(out) + " " + Quote(first_cab));
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(run.output.find("WARNING"), std::string::npos) << run.output;
    CompareTree(out, members);
  }

  void ExpectGcabExtractsIdentically(const fs::path& cab, const std::vector<Member>& members) {
    const fs::path out = dir_ / "gcab";
    fs::create_directories(out);
    const auto run = packtest::Run("gcab -x -C " + Quote(out) + " " + Quote(cab));
    ASSERT_EQ(run.status, 0) << run.output;
    // gcab must print nothing on success.
    EXPECT_TRUE(run.output.empty()) << run.output;
    CompareTree(out, members);
  }

  static void CompareTree(const fs::path& out, const std::vector<Member>& members) {
    std::vector<std::string> expected;
    for (const auto& m : members) expected.push_back(m.name);
    std::sort(expected.begin(), expected.end());
    // The name lists are compared first; a missing file is then skipped so that it is reported
    // only once.
    EXPECT_EQ(packtest::ListFiles(out), expected);
    for (const auto& m : members) {
      if (!fs::exists(out / m.name)) continue;
      // Compared with == so that a mismatch prints only the member name, not the whole content.
      EXPECT_TRUE(testsupport::ReadExistingFile(out / m.name) == m.bytes) << m.name << " differs";
    }
  }
};

// The sizes sit on the 32768-byte data block boundaries: one byte short of a block, exactly one,
// two and three blocks, and 100003 bytes, three blocks plus 1699, with empty files among them.
std::vector<Member> BlockEdgeMembers() {
  using packtest::MakeContent;
  return {
      {"empty.txt", ""},
      {"one.bin", "x"},
      {"exact32k.bin", MakeContent(32768, 1, true)},
      {"exact64k.txt", MakeContent(65536, 2, false)},
      {"exact96k.bin", MakeContent(98304, 3, true)},
      {"odd.txt", MakeContent(100003, 4, false)},
      {"empty2.txt", ""},
      {"tail.bin", MakeContent(32767, 5, true)},
  };
}

// Limit 0 and no NewFolder calls: everything in one folder of one cabinet.
TEST_P(CabWriterTest, SingleCabinetRoundTripsThroughBothReaders) {
  if (!packtest::HaveTool("cabextract") || !packtest::HaveTool("gcab"))
    GTEST_SKIP() << "cabextract or gcab missing";
  const auto members = BlockEdgeMembers();
  const auto cabs = Pack(members);
  ASSERT_EQ(cabs.size(), 1u);
  ExpectExtractsIdentically(cabs[0], members);
  ExpectGcabExtractsIdentically(cabs[0], members);
}

TEST_P(CabWriterTest, SeveralFoldersRoundTrip) {
  if (!packtest::HaveTool("cabextract") || !packtest::HaveTool("gcab"))
    GTEST_SKIP() << "cabextract or gcab missing";
  const auto members = BlockEdgeMembers();
  const auto cabs = Pack(members, 0, {2, 5, 7});
  ASSERT_EQ(cabs.size(), 1u);
  const std::string bytes = testsupport::ReadExistingFile(cabs[0]);
  // Offset 26 holds the folder count: the first folder plus the three NewFolder calls.
  EXPECT_EQ(U16(bytes, 26), 4u) << "folder count";
  ExpectExtractsIdentically(cabs[0], members);
  ExpectGcabExtractsIdentically(cabs[0], members);
}

// A cabinet of zero-length files only, which holds no file data.
TEST_P(CabWriterTest, OnlyEmptyFilesRoundTrip) {
  if (!packtest::HaveTool("cabextract") || !packtest::HaveTool("gcab"))
    GTEST_SKIP() << "cabextract or gcab missing";
  const std::vector<Member> members = {{"a.txt", ""}, {"b.txt", ""}};
  const auto cabs = Pack(members);
  ExpectExtractsIdentically(cabs[0], members);
  ExpectGcabExtractsIdentically(cabs[0], members);
}

TEST_P(CabWriterTest, SplitSetWithAFileSpanningThreeCabinets) {
  if (!packtest::HaveTool("cabextract")) GTEST_SKIP() << "cabextract missing";
  using packtest::MakeContent;
  // Noise does not compress, so 150 KB of it cannot fit in two 64 KB cabinets.
  const std::vector<Member> members = {
      {"small.txt", MakeContent(1000, 10, false)},
      {"big.bin", MakeContent(150000, 11, true)},
      {"after.txt", MakeContent(40000, 12, false)},
      {"last.bin", MakeContent(70000, 13, true)},
      {"zero.txt", ""},
  };
  // With a 65536-byte limit the set must take at least four cabinets.
  const auto cabs = Pack(members, 65536);
  ASSERT_GE(cabs.size(), 4u);
  for (std::size_t i = 0; i < cabs.size(); ++i) {
    const std::string bytes = testsupport::ReadExistingFile(cabs[i]);
    EXPECT_LE(bytes.size(), 65536u) << cabs[i];
    // Offset 8 holds the cabinet's own size, which must equal its size on disk.
    EXPECT_EQ(U32(bytes, 8), bytes.size()) << "cabinet size field of " << cabs[i];
    EXPECT_EQ(U16(bytes, 32), 0x4242u) << "set ID";
    // Offset 34 is the cabinet's index in the set, counting from 0.
    EXPECT_EQ(U16(bytes, 34), i) << "cabinet index";
    const std::uint16_t flags = U16(bytes, 30);
    // Offset 30 holds the flags: the previous-cabinet flag only after the first cabinet, the
    // next-cabinet flag on all but the last.
    EXPECT_EQ((flags & pack::cab::kFlagPrevCabinet) != 0, i > 0);
    EXPECT_EQ((flags & pack::cab::kFlagNextCabinet) != 0, i + 1 < cabs.size());
    if (i == 1) {
      // The middle cabinet holds only a piece of big.bin: continued both ways.
      std::size_t at = 36;
      // With both flags set, the names follow the 36-byte header: the previous cabinet file1.cab
      // and its disk name, then the next cabinet file3.cab.
      EXPECT_EQ(bytes.substr(at, 10), std::string("file1.cab\0", 10));
      at += 10 + 7;  // "Disk 1"
      EXPECT_EQ(bytes.substr(at, 10), std::string("file3.cab\0", 10));
      // Offset 16 gives where the file entries start.
      const std::uint32_t files_at = U32(bytes, 16);
      EXPECT_EQ(U16(bytes, 28), 1u) << "file count";
      // The folder index field, 8 bytes into a file entry, holds the marker for a file continued
      // from the previous cabinet and into the next; the name starts 16 bytes in.
      EXPECT_EQ(U16(bytes, files_at + 8), pack::cab::kFolderContinuedPrevAndNext);
      EXPECT_EQ(bytes.substr(files_at + 16, 8), std::string("big.bin\0", 8));
    }
  }
  ExpectExtractsIdentically(cabs[0], members);
}

TEST_P(CabWriterTest, EntriesCarryTheSourceDateAndReadOnlyAttribute) {
  fs::create_directories(dir_ / "cab");
  const fs::path source = dir_ / "ro.txt";
  testsupport::WriteFile(source, "read only");
  std::tm when{};
  when.tm_year = 2004 - 1900;
  // tm_mon counts from 0, so 6 is July; tm_isdst -1 lets mktime work out daylight saving for local
  // time.
  when.tm_mon = 6;
  when.tm_mday = 15;
  when.tm_hour = 13;
  when.tm_min = 45;
  when.tm_sec = 31;
  when.tm_isdst = -1;
  const std::time_t seconds = std::mktime(&when);
  fs::last_write_time(
      source, std::chrono::file_clock::from_sys(std::chrono::system_clock::from_time_t(seconds)));
  // With every write bit removed, the stamp is expected to carry the read-only attribute.
  fs::permissions(source, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                  fs::perm_options::remove);

  pack::CabWriter writer(Options(dir_ / "cab", GetParam()));
  writer.AddFile(source, "ro.txt", pack::StampOfFile(source));
  const auto cabs = writer.Finish();
  const std::string bytes = testsupport::ReadExistingFile(cabs[0]);
  const std::uint32_t files_at = U32(bytes, 16);
  // DOS date: year since 1980 shifted by 9, month 7 shifted by 5, day 15.
  EXPECT_EQ(U16(bytes, files_at + 10), (2004 - 1980) << 9 | 7 << 5 | 15);
  // DOS time keeps seconds in 2-second units, so 31 s is stored as 15 and reads back as 30.
  EXPECT_EQ(U16(bytes, files_at + 12), 13 << 11 | 45 << 5 | 15);
  // The attributes sit 14 bytes into the entry: archive plus read-only.
  EXPECT_EQ(U16(bytes, files_at + 14), pack::cab::kAttrArchive | pack::cab::kAttrReadOnly);

  if (packtest::HaveTool("cabextract")) {
    const auto list = packtest::Run("cabextract -l " + Quote(cabs[0]));
    // cabextract lists the date day first, with the seconds rounded down to 30.
    EXPECT_NE(list.output.find("15.07.2004 13:45:30"), std::string::npos) << list.output;
  }
}

TEST_P(CabWriterTest, HeaderFieldsOfASingleCabinet) {
  const auto cabs = Pack({{"a.txt", "alpha"}, {"b.txt", "beta"}});
  const std::string bytes = testsupport::ReadExistingFile(cabs[0]);
  EXPECT_EQ(bytes.substr(0, 4), "MSCF");
  EXPECT_EQ(U32(bytes, 8), bytes.size());
  EXPECT_EQ(bytes[24], 3);  // minor version
  EXPECT_EQ(bytes[25], 1);  // major version
  // One folder, two files and no flags in a single cabinet.
  EXPECT_EQ(U16(bytes, 26), 1u);
  EXPECT_EQ(U16(bytes, 28), 2u);
  EXPECT_EQ(U16(bytes, 30), 0u);
  // The first folder's compression type at 36 + 6: 1 for MSZIP, 0 for stored.
  const std::uint16_t type = U16(bytes, 36 + 6);
  EXPECT_EQ(type, GetParam() == pack::CabCompression::kMsZip ? 1u : 0u);
  // The data block starts where the folder says, and MSZIP blocks with "CK".
  const std::uint32_t data_at = U32(bytes, 36);
  // Both small files share one block; its uncompressed size, 6 bytes into the block header, is 9:
  // five bytes of alpha and four of beta.
  EXPECT_EQ(U16(bytes, data_at + 6), 9u);  // uncompressed "alphabeta"
  if (GetParam() == pack::CabCompression::kMsZip) {
    EXPECT_EQ(bytes.substr(data_at + 8, 2), "CK");
  }
}

INSTANTIATE_TEST_SUITE_P(Compression, CabWriterTest,
                         ::testing::Values(pack::CabCompression::kNone,
                                           pack::CabCompression::kMsZip),
                         [](const auto& info) {
                           // Names the instances MsZip and Stored in the test names.
                           return info.param == pack::CabCompression::kMsZip ? "MsZip" : "Stored";
                         });

TEST(CabChecksum, MatchesTheFormatsFoldingOfTailBytes) {
  const std::uint8_t data[] = {1, 2, 3, 4, 5, 6, 7};
  // Word 0x04030201, tail bytes 5,6,7 folded as 0x050607.
  EXPECT_EQ(pack::cab::Checksum(data, 7, 0), 0x04030201u ^ 0x00050607u);
  // With 5 bytes the tail is the single byte 5, and the seed 0x11111111 is XORed in as well.
  EXPECT_EQ(pack::cab::Checksum(data, 5, 0x11111111), 0x11111111u ^ 0x04030201u ^ 0x05u);
}

TEST(CabWriterRefusals, SplitLimitBelowOneBlockIsRefused) {
  ScratchDir dir("cabr");
  // 30000 is below the 32768 bytes of one data block, so the writer refuses it when constructed.
  EXPECT_THROW(pack::CabWriter(Options(dir.path(), pack::CabCompression::kNone, 30000)),
               pack::PackError);
}

TEST(CabWriterRefusals, BadMemberNamesAndMissingSourcesAreRefused) {
  ScratchDir dir("cabr");
  testsupport::WriteFile(dir / "a", "a");
  pack::CabWriter writer(Options(dir.path(), pack::CabCompression::kMsZip));
  const auto stamp = pack::StampOfFile(dir / "a");
  // Names of up to 255 bytes are accepted and 256 are refused; empty names and names with a tab
  // are refused too.
  EXPECT_THROW(writer.AddFile(dir / "a", std::string(256, 'n'), stamp), pack::PackError);
  EXPECT_THROW(writer.AddFile(dir / "a", "", stamp), pack::PackError);
  EXPECT_THROW(writer.AddFile(dir / "a", "tab\there", stamp), pack::PackError);
  try {
    // A missing source throws a PackError that names the file.
    writer.AddFile(dir / "missing.dat", "missing.dat", stamp);
    FAIL() << "a missing source was accepted";
  } catch (const pack::PackError& e) {
    EXPECT_NE(std::string(e.what()).find("missing.dat"), std::string::npos) << e.what();
  }
  writer.AddFile(dir / "a", std::string(255, 'n'), stamp);
  EXPECT_EQ(writer.Finish().size(), 1u);
  // Finish leaves no block spool named file1.cab.blocks behind.
  EXPECT_FALSE(fs::exists(dir / "file1.cab.blocks")) << "spool left behind";
}

TEST(FileStamp, DatesOutsideTheDosRangeClamp) {
  std::tm early{};
  early.tm_year = 70;
  early.tm_mday = 1;
  // 1970 is before the DOS epoch and clamps: the year field is 0 with month 1 and day 1, so the
  // date is 1 << 5 | 1.
  EXPECT_EQ(pack::StampFromLocalTime(early, 0x20).date, 0x21);
  std::tm late{};
  late.tm_year = 2200 - 1900;
  late.tm_mday = 1;
  const auto stamp = pack::StampFromLocalTime(late, 0x20);
  // 2200 clamps to the top of the 7-bit year field, 127, which is 2107.
  EXPECT_EQ(stamp.date >> 9, 127);
}

}  // namespace
