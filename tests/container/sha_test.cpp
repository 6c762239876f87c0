/*
 * Checks the SHA-256 hasher CSHA, which takes bytes through repeated AddData calls and writes a
 * 32-byte digest with FinalDigest. The tests check published digests, the same input fed in uneven
 * chunks or one byte at a time, the reset of state after each digest, and the errors raised for
 * non-positive lengths and for a digest requested with no data added.
 */
#include "container/sha.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "test_util.h"

namespace {

using container::CSHA;
using container_test::ToHex;

// FinalDigest fills exactly 32 raw bytes with no terminator, so the string is built with an
// explicit length before hex encoding.
std::string Digest(CSHA& sha) {
  char d[32];
  sha.FinalDigest(d);
  return ToHex(std::string(d, 32));
}

// The text goes in through a single AddData call, so the text must not be empty: a zero length
// throws, as EmptyInputRefused shows.
std::string Sha(const std::string& text) {
  CSHA sha;
  sha.AddData(text.data(), static_cast<std::ptrdiff_t>(text.size()));
  return Digest(sha);
}

// FIPS 180-2, Appendix B.
TEST(Sha256, Abc) {
  EXPECT_EQ(Sha("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
}

TEST(Sha256, TwoBlockMessage) {
  EXPECT_EQ(Sha("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq"),
            "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1");
}

TEST(Sha256, MillionA) {
  const std::string expected = "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0";
  EXPECT_EQ(Sha(std::string(1000000, 'a')), expected);
  // The same fed in uneven pieces, crossing block boundaries every way.
  CSHA sha;
  std::string chunk(997, 'a');
  std::size_t left = 1000000;
  // The step cycles 1, 2, ..., 130 and then wraps to 1, so piece boundaries fall at shifting
  // offsets within the 64-byte blocks; n is also capped by what is left, which makes the last
  // piece end exactly at one million bytes.
  for (std::size_t step = 1; left > 0; step = step % 130 + 1) {
    std::size_t n = std::min({step, left, chunk.size()});
    sha.AddData(chunk.data(), static_cast<std::ptrdiff_t>(n));
    left -= n;
  }
  EXPECT_EQ(Digest(sha), expected);
}

TEST(Sha256, PaddingBoundaries) {
  // Lengths around the 56-byte padding edge and the 64-byte block, checked
  // against digests of the same texts computed one byte at a time.
  for (std::size_t n : {1u, 55u, 56u, 57u, 63u, 64u, 65u, 119u, 120u, 128u}) {
    std::string text = container_test::Pattern(n, static_cast<unsigned>(n));
    CSHA bytewise;
    // Feeding one byte per call makes the hasher buffer partial blocks, so agreement with the
    // one-call digest shows the buffering matches.
    for (char c : text) bytewise.AddData(&c, 1);
    EXPECT_EQ(Sha(text), Digest(bytewise)) << n;
  }
  EXPECT_EQ(Sha(std::string(64, 'a')),
            "ffe054fe7ae0cb6dc65c3af9b61d5209f439851db43d0ba5997337df154668eb");
}

TEST(Sha256, StateResetsAfterDigest) {
  CSHA sha;
  sha.AddData("xyz", 3);
  char d[32];
  sha.FinalDigest(d);
  // Data added after a digest starts a fresh message, so this must give the digest of "abc" alone.
  sha.AddData("abc", 3);
  EXPECT_EQ(Digest(sha), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  // After the digest no data is added any more.
  try {
    // Nothing was added since the last digest, so this call must throw rather than return the
    // digest of an empty message.
    sha.FinalDigest(d);
    FAIL() << "no exception";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "FileCrypt ERROR: in CSHA::FinalDigest(), No data Added before call!");
  }
}

TEST(Sha256, EmptyInputRefused) {
  CSHA sha;
  // Both a zero and a negative length are refused with the same message, and neither counts as
  // added data, so the digest below must still throw.
  for (std::ptrdiff_t bad : {std::ptrdiff_t{0}, std::ptrdiff_t{-1}}) {
    try {
      sha.AddData("abc", bad);
      FAIL() << "no exception";
    } catch (const std::runtime_error& e) {
      EXPECT_STREQ(e.what(), "FileCrypt ERROR: in CSHA::AddData(), Data Length should be > 0!");
    }
  }
  char d[32];
  try {
    sha.FinalDigest(d);
    FAIL() << "no exception";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "FileCrypt ERROR: in CSHA::FinalDigest(), No data Added before call!");
  }
}

}  // namespace
