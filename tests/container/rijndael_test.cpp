// The block cipher alone: FIPS-197 vectors, the independently made vectors
// of 24- and 32-byte blocks, and the AES instructions against the tables.
#include "container/rijndael.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "test_util.h"

namespace {

using container::Rijndael;
using container_test::FastPathGuard;
using container_test::FromHex;
using container_test::ToHex;

const uint8_t* U(const std::string& s) {
  return reinterpret_cast<const uint8_t*>(s.data());
}

std::string Encrypt(const std::string& key, const std::string& plain) {
  Rijndael r;
  r.ExpandKey(U(key), static_cast<int>(key.size()), static_cast<int>(plain.size()));
  std::string out(plain.size(), '\0');
  r.EncryptBlock(U(plain), reinterpret_cast<uint8_t*>(out.data()));
  return out;
}

std::string Decrypt(const std::string& key, const std::string& cipher) {
  Rijndael r;
  r.ExpandKey(U(key), static_cast<int>(key.size()), static_cast<int>(cipher.size()));
  std::string out(cipher.size(), '\0');
  r.DecryptBlock(U(cipher), reinterpret_cast<uint8_t*>(out.data()));
  return out;
}

struct Vector {
  const char* key;
  const char* plain;
  const char* cipher;
};

// FIPS-197 Appendix B and Appendix C.1 to C.3.
const Vector kFips[] = {
    {"2b7e151628aed2a6abf7158809cf4f3c", "3243f6a8885a308d313198a2e0370734",
     "3925841d02dc09fbdc118597196a0b32"},
    {"000102030405060708090a0b0c0d0e0f", "00112233445566778899aabbccddeeff",
     "69c4e0d86a7b0430d8cdb78070b4c55a"},
    {"000102030405060708090a0b0c0d0e0f1011121314151617", "00112233445566778899aabbccddeeff",
     "dda97ca4864cdfe06eaf70a0ec0d7191"},
    {"000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f",
     "00112233445566778899aabbccddeeff", "8ea2b7ca516745bfeafc49904b496089"},
};

class BothPaths : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    if (GetParam() && !container::FastPathAvailable()) {
      GTEST_SKIP() << "the processor has no AES instructions";
    }
  }
  FastPathGuard guard_{GetParam()};
};

INSTANTIATE_TEST_SUITE_P(Paths, BothPaths, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "AesNi" : "Portable"; });

TEST_P(BothPaths, Fips197) {
  for (const auto& v : kFips) {
    EXPECT_EQ(ToHex(Encrypt(FromHex(v.key), FromHex(v.plain))), v.cipher) << v.key;
    EXPECT_EQ(ToHex(Decrypt(FromHex(v.key), FromHex(v.cipher))), v.plain) << v.key;
  }
}

TEST_P(BothPaths, FastPathUsedOnlyWhenEnabled) {
  Rijndael r;
  const std::string key = FromHex(kFips[1].key);
  r.ExpandKey(U(key), 16, 16);
  EXPECT_EQ(r.UsesFastPath(), GetParam());
  EXPECT_EQ(r.Rounds(), 10);
  r.ExpandKey(U(key), 16, 24);  // never for blocks other than 16 bytes
  EXPECT_FALSE(r.UsesFastPath());
}

// Vectors of all nine key and block sizes from the separate reference in
// data/make_vectors.py (FIPS-checked, written from the Rijndael proposal).
TEST_P(BothPaths, ReferenceVectorsAllSizes) {
  auto rows = container_test::ReadVectors("rijndael_blocks.txt");
  ASSERT_EQ(rows.size(), 18u);
  for (const auto& row : rows) {
    ASSERT_EQ(row.size(), 5u);
    const std::string key = FromHex(row[2]), plain = FromHex(row[3]);
    ASSERT_EQ(key.size(), std::stoul(row[0]));
    ASSERT_EQ(plain.size(), std::stoul(row[1]));
    EXPECT_EQ(ToHex(Encrypt(key, plain)), row[4]) << row[0] << "/" << row[1];
    EXPECT_EQ(ToHex(Decrypt(key, FromHex(row[4]))), row[3]) << row[0] << "/" << row[1];
  }
}

TEST(Rijndael, RoundCounts) {
  const std::string key(32, 'k');
  const int expected[3][3] = {{10, 12, 14}, {12, 12, 14}, {14, 14, 14}};  // [key][block]
  for (int k = 0; k < 3; ++k) {
    for (int b = 0; b < 3; ++b) {
      Rijndael r;
      r.ExpandKey(U(key), 16 + 8 * k, 16 + 8 * b);
      EXPECT_EQ(r.Rounds(), expected[k][b]) << k << b;
      EXPECT_EQ(r.BlockSize(), 16 + 8 * b);
    }
  }
}

// The AES instructions and the tables agree on many blocks, in one call
// and in runs of every length 1..20 (the 8-block pipeline and its tail),
// including in place.
TEST(Rijndael, FastAndPortableAgree) {
  if (!container::FastPathAvailable()) GTEST_SKIP() << "the processor has no AES instructions";
  for (int keyLength : {16, 24, 32}) {
    const std::string key = container_test::Pattern(keyLength, static_cast<unsigned>(keyLength));
    Rijndael r;
    r.ExpandKey(U(key), keyLength, 16);
    const std::string data = container_test::Pattern(16 * 20, 99);
    for (std::size_t blocks = 1; blocks <= 20; ++blocks) {
      std::string fastEnc(16 * blocks, '\0'), slowEnc(16 * blocks, '\0');
      std::string fastDec(16 * blocks, '\0'), slowDec(16 * blocks, '\0');
      {
        FastPathGuard on(true);
        ASSERT_TRUE(r.UsesFastPath());
        r.EncryptBlocks(U(data), reinterpret_cast<uint8_t*>(fastEnc.data()), blocks);
        r.DecryptBlocks(U(data), reinterpret_cast<uint8_t*>(fastDec.data()), blocks);
      }
      {
        FastPathGuard off(false);
        ASSERT_FALSE(r.UsesFastPath());
        r.EncryptBlocks(U(data), reinterpret_cast<uint8_t*>(slowEnc.data()), blocks);
        r.DecryptBlocks(U(data), reinterpret_cast<uint8_t*>(slowDec.data()), blocks);
      }
      EXPECT_EQ(fastEnc, slowEnc) << keyLength << " " << blocks;
      EXPECT_EQ(fastDec, slowDec) << keyLength << " " << blocks;
      // In place, and back.
      std::string inPlace = data.substr(0, 16 * blocks);
      auto* p = reinterpret_cast<uint8_t*>(inPlace.data());
      r.EncryptBlocks(p, p, blocks);
      EXPECT_EQ(inPlace, fastEnc);
      r.DecryptBlocks(p, p, blocks);
      EXPECT_EQ(inPlace, data.substr(0, 16 * blocks));
    }
  }
}

}  // namespace
