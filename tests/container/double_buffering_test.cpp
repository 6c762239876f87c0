/*
 * Tests CDoubleBuffering, which reads a stream through a caller's buffer and hands out pieces from
 * GetData. ReadAll drives it over a whole file and records each piece's length. The tests check
 * that the bytes come back unchanged and that piece lengths follow the requested ones. They also
 * check which construction and call arguments are refused, and in what order.
 */
#include "container/double_buffering.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/host_files.h"
#include "support/scratch_folder.h"
#include "test_util.h"

namespace {

using container::CDoubleBuffering;
using container_test::Pattern;
using testsupport::ScratchFolder;
using testsupport::WriteFile;

// Turns a thrown std::runtime_error into its message so tests can compare exact texts. Other
// exception types still propagate.
std::string ErrorOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const std::runtime_error& e) {
    return e.what();
  }
  return "(no exception)";
}

// Reads a whole file through the buffer in pieces of the given lengths
// (cycled), and returns what came out.
std::string ReadAll(const std::string& path, int size, std::vector<int> lengths,
                    std::vector<int>* got = nullptr) {
  std::ifstream in(path, std::ios::binary);
  std::vector<char> buffer(static_cast<std::size_t>(size));
  // The first length doubles as the construction default. piece holds 4096 bytes, so no requested
  // length may exceed that.
  CDoubleBuffering db(in, buffer.data(), size, lengths[0]);
  std::string out;
  char piece[4096];
  for (std::size_t i = 0;; ++i) {
    int len = lengths[i % lengths.size()];
    int n = db.GetData(piece, len);
    if (got) got->push_back(n);
    if (n == 0) break;
    out.append(piece, static_cast<std::size_t>(n));
  }
  // After the 0 that ended the loop, another call with the default length must return 0 again.
  EXPECT_EQ(db.GetData(piece), 0);  // stays finished
  return out;
}

TEST(DoubleBuffering, ContainerPieces) {
  ScratchFolder dir;
  // Sizes sit on and around multiples of 384, and of 512 and 1024 (half and all of the buffer).
  for (std::size_t size : {0u, 1u, 383u, 384u, 385u, 511u, 512u, 513u, 767u, 768u, 1023u, 1024u,
                           1025u, 1536u, 5000u, 65536u}) {
    const std::string data = Pattern(size, static_cast<unsigned>(size));
    WriteFile(dir / "in", data);
    std::vector<int> got;
    EXPECT_EQ(ReadAll(dir / "in", 1024, {384}, &got), data) << size;
    // Every piece but the last is 384 bytes; the last holds the rest.
    std::size_t full = size / 384, rest = size % 384;
    std::vector<int> expected(full, 384);
    if (rest) expected.push_back(static_cast<int>(rest));
    expected.push_back(0);
    EXPECT_EQ(got, expected) << size;
  }
}

TEST(DoubleBuffering, VaryingPieceLengths) {
  ScratchFolder dir;
  const std::string data = Pattern(10007, 5);
  WriteFile(dir / "in", data);
  EXPECT_EQ(ReadAll(dir / "in", 1024, {1, 512, 7, 384, 511, 300, 2}), data);
  // A 2-byte buffer, the smallest even size, read one byte at a time.
  EXPECT_EQ(ReadAll(dir / "in", 2, {1}), data);
  EXPECT_EQ(ReadAll(dir / "in", 64, {32, 17, 3}), data);
}

TEST(DoubleBuffering, DefaultLengthIsConstructionValue) {
  ScratchFolder dir;
  WriteFile(dir / "in", Pattern(1000));
  std::ifstream in(dir / "in", std::ios::binary);
  char buffer[1024], piece[512];
  CDoubleBuffering db(in, buffer, 1024, 384);
  EXPECT_EQ(db.GetData(piece), 384);
  EXPECT_EQ(db.GetData(piece, -1), 384);
  // 1000 bytes split as 384, 384 and the remaining 232. The -1 above also means the default
  // length.
  EXPECT_EQ(db.GetData(piece), 232);
  EXPECT_EQ(db.GetData(piece), 0);
}

TEST(DoubleBuffering, ConstructionChecksInOrder) {
  ScratchFolder dir;
  WriteFile(dir / "in", "abc");
  char buffer[1024];
  std::ifstream closed;
  std::ifstream open(dir / "in", std::ios::binary);
  // An odd size is reported first, even with a closed stream and bad length.
  EXPECT_EQ(ErrorOf([&] { CDoubleBuffering(closed, buffer, 1023, 0); }),
            "CDoubleBuffering: m_iSize should be Even Number!");
  EXPECT_EQ(ErrorOf([&] { CDoubleBuffering(closed, buffer, 1024, 0); }),
            "CDoubleBuffering: Referenced File not Opened or in Bad State!");
  std::ifstream missing(dir / "nothing-here", std::ios::binary);
  EXPECT_EQ(ErrorOf([&] { CDoubleBuffering(missing, buffer, 1024, 384); }),
            "CDoubleBuffering: Referenced File not Opened or in Bad State!");
  EXPECT_EQ(ErrorOf([&] { CDoubleBuffering(open, buffer, 1024, 0); }),
            "CDoubleBuffering: Illegal Construction Data!");
  // With a 1024-byte buffer, 513 is refused here, while GetData below accepts 512.
  EXPECT_EQ(ErrorOf([&] { CDoubleBuffering(open, buffer, 1024, 513); }),
            "CDoubleBuffering: Illegal Construction Data!");
  EXPECT_EQ(ErrorOf([&] { CDoubleBuffering(open, buffer, 1024, -1); }),
            "CDoubleBuffering: Illegal Construction Data!");
}

TEST(DoubleBuffering, IllegalDataLen) {
  ScratchFolder dir;
  WriteFile(dir / "in", Pattern(100));
  std::ifstream in(dir / "in", std::ios::binary);
  char buffer[1024], piece[1024];
  CDoubleBuffering db(in, buffer, 1024, 384);
  for (int bad : {0, -2, 513}) {
    // Each refused length throws without disturbing the object, so the call after the loop still
    // returns all 100 bytes.
    EXPECT_EQ(ErrorOf([&] { db.GetData(piece, bad); }),
              "CDoubleBuffering::GetData(): Illegal iDataLen!")
        << bad;
  }
  EXPECT_EQ(db.GetData(piece, 512), 100);
}

}  // namespace
