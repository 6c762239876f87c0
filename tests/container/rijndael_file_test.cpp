// CRijndaelFILE: InitKey, the key signature, the data operations in the
// three modes, and the container in both directions with its edge cases.
#include "container/rijndael_file.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "container/engine_key.h"
#include "container/sha.h"
#include "platform/files.h"
#include "support/host_files.h"
#include "support/path_only_files.h"
#include "support/scratch_folder.h"
#include "test_util.h"

namespace {

using container::CRijndaelFILE;
using container_test::FastPathGuard;
using container_test::FromHex;
using container_test::Pattern;
using container_test::ToHex;
using testsupport::ReadExistingFile;
using testsupport::ScratchFolder;
using testsupport::WriteFile;
namespace fs = std::filesystem;

// Hex of the 32-byte signature of the engine key, as checked in InitKey.EngineKey and found at the
// start of every engine-key container.
constexpr char kEngineSignature[] =
    "edf60fd8e8cec019666586343908bca856def98325c223cd834e89adbfac4462";

// Returns the message of a thrown std::runtime_error, or "(no exception)" when the call returns
// normally, so tests compare exact texts.
std::string ErrorOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const std::runtime_error& e) {
    return e.what();
  }
  return "(no exception)";
}

// ComputeKeySignature fills 32 bytes. Wrapping them in a string lets tests compare them and
// concatenate them with file contents.
std::string Signature(const CRijndaelFILE& c) {
  char sig[32];
  c.ComputeKeySignature(sig);
  return std::string(sig, 32);
}

// The output is the size of the input, and the length must be whole blocks or the call throws. In
// a chained mode each call continues the running chain.
std::string EncryptData(CRijndaelFILE& c, const std::string& in) {
  std::string out(in.size(), '\0');
  c.EncryptData(in.data(), out.data(), in.size());
  return out;
}

std::string DecryptData(CRijndaelFILE& c, const std::string& in) {
  std::string out(in.size(), '\0');
  c.DecryptData(in.data(), out.data(), in.size());
  return out;
}

// ---------------------------------------------------------------- InitKey

TEST(InitKey, ValidationOrder) {
  CRijndaelFILE c;
  const char chain[32] = {};
  // Each case passes several bad arguments at once, so the message shows which check comes first.
  // The order is key data, its length, key length, block size, mode, then padding.
  auto init = [&](const char* data, int len, int keyLen, int block, int mode, int pad) {
    return ErrorOf([&] { c.InitKey(data, len, chain, keyLen, block, mode, pad); });
  };
  EXPECT_EQ(init(nullptr, 0, 20, 20, 9, 9), "FileCrypt ERROR: No Key DataSpecified!");
  EXPECT_EQ(init("k", 0, 20, 20, 9, 9), "FileCrypt ERROR: Key Data Length should be > 0!");
  EXPECT_EQ(init("k", -5, 16, 16, 0, 0), "FileCrypt ERROR: Key Data Length should be > 0!");
  EXPECT_EQ(init("k", 1, 20, 20, 9, 9), "Illegal Key Length!");
  for (int bad : {0, 8, 15, 17, 20, 64, -16})
    EXPECT_EQ(init("k", 1, bad, 16, 0, 0), "Illegal Key Length!");
  EXPECT_EQ(init("k", 1, 16, 20, 9, 9), "Illegal Block Size!");
  for (int bad : {0, 8, 15, 17, 20, 64, -16})
    EXPECT_EQ(init("k", 1, 16, bad, 0, 0), "Illegal Block Size!");
  EXPECT_EQ(init("k", 1, 16, 16, 3, 9), "FileCrypt ERROR: Illegal Operation Mode!");
  EXPECT_EQ(init("k", 1, 16, 16, -1, 0), "FileCrypt ERROR: Illegal Operation Mode!");
  EXPECT_EQ(init("k", 1, 16, 16, 2, 3), "FileCrypt ERROR: Illegal Padding Mode!");
  EXPECT_EQ(init("k", 1, 16, 16, 2, -1), "FileCrypt ERROR: Illegal Padding Mode!");
  // No call so far has succeeded, so the object is still uninitialised.
  EXPECT_FALSE(c.IsInitialized());
  // 3 key lengths x 3 block sizes x 3 modes x 3 paddings: all 81 combinations are accepted.
  for (int key : {16, 24, 32}) {
    for (int block : {16, 24, 32}) {
      for (int mode : {0, 1, 2}) {
        for (int pad : {0, 1, 2}) EXPECT_EQ(init("k", 1, key, block, mode, pad), "(no exception)");
      }
    }
  }
  EXPECT_TRUE(c.IsInitialized());
}

TEST(InitKey, EdgeCasesOfThePart) {
  CRijndaelFILE c;
  const char chain[16] = {};
  EXPECT_EQ(ErrorOf([&] { c.InitKey("0123456789abcdefghij", 20, chain, 20, 16, 0, 0); }),
            "Illegal Key Length!");
  // An empty key data length is reported before the key length is looked at, whether that length
  // is valid (16) or not (20).
  EXPECT_EQ(ErrorOf([&] { c.InitKey("", 0, chain, 16, 16, 0, 0); }),
            "FileCrypt ERROR: Key Data Length should be > 0!");
  EXPECT_EQ(ErrorOf([&] { c.InitKey("", 0, chain, 20, 16, 0, 0); }),
            "FileCrypt ERROR: Key Data Length should be > 0!");
}

TEST(InitKey, KeyIsTakenCyclically) {
  CRijndaelFILE c;
  const char chain[32] = {};
  c.InitKey("Z", 1, chain, 16, 16, 0, 0);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(c.Key()), 16), std::string(16, 'Z'));
  // 32 bytes from "abc" are ten full copies followed by "ab".
  c.InitKey("abc", 3, chain, 32, 16, 0, 0);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(c.Key()), 32),
            "abcabcabcabcabcabcabcabcabcabcab");
  // Longer key data than the key: only the first bytes count.
  c.InitKey("0123456789abcdefXYZ", 19, chain, 16, 16, 0, 0);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(c.Key()), 16), "0123456789abcdef");
}

TEST(InitKey, EngineKey) {
  CRijndaelFILE c;
  // Only the resulting state is checked here, since the key data comes from InitEngineKey.
  InitEngineKey(c);
  EXPECT_TRUE(c.IsInitialized());
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(c.Key()), 16), ".p..ov.#.58061.p");
  EXPECT_EQ(c.KeyLength(), 16);
  EXPECT_EQ(c.BlockSize(), 16);
  EXPECT_EQ(c.OperationMode(), 0);
  EXPECT_EQ(c.PaddingMode(), 0);
  // A 16-byte key with a 16-byte block gives 10 rounds.
  EXPECT_EQ(c.Rounds(), 10);
  EXPECT_EQ(ToHex(Signature(c)), kEngineSignature);
  // The engine key is AES-128 with key ".p..ov.#.58061.p" (checked against
  // openssl in openssl_test.cpp).
}

TEST(InitKey, FailureLeavesObjectAsItWas) {
  CRijndaelFILE c;
  InitEngineKey(c);
  const std::string plain = Pattern(64);
  const std::string cipher = EncryptData(c, plain);
  const char chain[32] = {1, 2, 3};
  // Bad padding 7 and bad block size 17 both throw, yet the key, the signature and the block size
  // stay the engine's.
  EXPECT_THROW(c.InitKey("other", 5, chain, 32, 32, 1, 7), std::runtime_error);
  EXPECT_THROW(c.InitKey("other", 5, chain, 32, 17, 1, 0), std::runtime_error);
  EXPECT_EQ(ToHex(Signature(c)), kEngineSignature);
  EXPECT_EQ(EncryptData(c, plain), cipher);
  EXPECT_EQ(c.BlockSize(), 16);
}

TEST(InitKey, RoundsFromKeyAndBlock) {
  CRijndaelFILE c;
  const char chain[32] = {};
  // Rows are key lengths 16, 24 and 32, and columns are block sizes. The count follows the larger
  // of the two: 16 gives 10, 24 gives 12 and 32 gives 14. For example, key 24 with block 16 gives
  // 12.
  const int expected[3][3] = {{10, 12, 14}, {12, 12, 14}, {14, 14, 14}};
  for (int k = 0; k < 3; ++k) {
    for (int b = 0; b < 3; ++b) {
      c.InitKey("key", 3, chain, 16 + 8 * k, 16 + 8 * b, 0, 0);
      EXPECT_EQ(c.Rounds(), expected[k][b]);
    }
  }
}

// ------------------------------------------------------------ signature

TEST(KeySignature, SignedText) {
  CRijndaelFILE c;
  const char chain[32] = {};
  // A key of sixteen 0x01 bytes, cycled from one byte of key data.
  c.InitKey("\x01", 1, chain, 16, 16, 0, 2);
  // "RIJNDAEL" + 16 x 0x01 + "161602"
  EXPECT_EQ(ToHex(Signature(c)),
            "83aaa7bedc7c737ae3a53506880b3975b8e09efaea9d9188138695e24cc7859c");
  // Parameters enter the text: each one changes the signature.
  const std::string base = Signature(c);
  c.InitKey("\x01", 1, chain, 16, 16, 0, 1);
  EXPECT_NE(Signature(c), base);
  c.InitKey("\x01", 1, chain, 16, 16, 1, 2);
  EXPECT_NE(Signature(c), base);
  c.InitKey("\x01", 1, chain, 16, 24, 0, 2);
  EXPECT_NE(Signature(c), base);
  c.InitKey("\x01", 1, chain, 24, 16, 0, 2);
  EXPECT_NE(Signature(c), base);
  // The chain does not.
  const char other[32] = {9, 9, 9};
  // The chain is not part of the signed text, so a different chain leaves the signature as it was.
  c.InitKey("\x01", 1, other, 16, 16, 0, 2);
  EXPECT_EQ(Signature(c), base);
}

TEST(KeySignature, TextEndsAtFirstZeroByte) {
  CRijndaelFILE c;
  const char chain[32] = {};
  // The key is "ab\0cd" cycled to 16 bytes. The signed text stops at the key's first zero byte, so
  // the parameter digits are left out too.
  c.InitKey("ab\0cd", 5, chain, 16, 16, 0, 0);
  container::CSHA sha;
  sha.AddData("RIJNDAELab", 10);
  char expected[32];
  sha.FinalDigest(expected);
  EXPECT_EQ(Signature(c), std::string(expected, 32));
  // Same bytes before the zero, different after: same signature.
  const std::string sig = Signature(c);
  // The bytes after the zero and all the parameters differ, yet the signature is the same, because
  // nothing after the zero is signed.
  c.InitKey("ab\0xy", 5, chain, 32, 24, 2, 1);
  EXPECT_EQ(Signature(c), sig);
}

TEST(KeySignature, AvailableBeforeInitKey) {
  CRijndaelFILE c;
  container::CSHA sha;
  sha.AddData("RIJNDAEL", 8);  // the key is still all zeros
  char expected[32];
  sha.FinalDigest(expected);
  EXPECT_EQ(Signature(c), std::string(expected, 32));
}

// ------------------------------------------------------ not initialised

TEST(NotInitialized, EveryOperationButInitKeyAndSignature) {
  ScratchFolder dir;
  WriteFile(dir / "a", "x");
  CRijndaelFILE c;
  // Every data and container operation gives this same message before a successful InitKey.
  const std::string text = "FileCrypt ERROR: Encryption/Decryption Object not Initialized!";
  char buf[16] = {};
  EXPECT_EQ(ErrorOf([&] { c.EncryptData(buf, buf, 16); }), text);
  EXPECT_EQ(ErrorOf([&] { c.DecryptData(buf, buf, 0); }), text);
  EXPECT_EQ(ErrorOf([&] { c.RestartChain(); }), text);
  EXPECT_EQ(ErrorOf([&] { c.EncryptContainer(dir / "a", dir / "b"); }), text);
  EXPECT_EQ(ErrorOf([&] { c.DecryptContainer(dir / "a", dir / "a"); }), text);
  // The failing EncryptContainer never creates its output file.
  EXPECT_FALSE(fs::exists(dir / "b"));
}

// -------------------------------------------------------- data and modes

TEST(Data, LengthMustBeWholeBlocks) {
  CRijndaelFILE c;
  const char chain[32] = {};
  char buf[96] = {};
  for (int block : {16, 24, 32}) {
    for (int mode : {0, 1, 2}) {
      c.InitKey("k", 1, chain, 16, block, mode, 0);
      // Lengths of 0, one short of a block, one over and eight over all fail, while 3 blocks pass.
      // buf holds 96 bytes, three of the largest 32-byte blocks.
      for (std::size_t bad : {std::size_t{0}, std::size_t(block - 1), std::size_t(block + 1),
                              std::size_t(block + 8)}) {
        EXPECT_EQ(ErrorOf([&] { c.EncryptData(buf, buf, bad); }), "Illegal Block Size!");
        EXPECT_EQ(ErrorOf([&] { c.DecryptData(buf, buf, bad); }), "Illegal Block Size!");
      }
      EXPECT_EQ(ErrorOf([&] { c.EncryptData(buf, buf, 3 * block); }), "(no exception)");
    }
  }
}

// The parameter picks the portable path (false) or the AES-instruction path (true), and the latter
// is skipped where it is unavailable.
class Modes : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    if (GetParam() && !container::FastPathAvailable()) GTEST_SKIP() << "no AES instructions";
  }
  FastPathGuard guard_{GetParam()};
};

INSTANTIATE_TEST_SUITE_P(Paths, Modes, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "AesNi" : "Portable"; });

// The modes built by hand from single ECB blocks, as the container defines them.
TEST_P(Modes, ChainingAsDefined) {
  const std::string chain0 = Pattern(32, 7);
  for (int block : {16, 24, 32}) {
    const std::string plain = Pattern(static_cast<std::size_t>(block) * 5, 3);
    CRijndaelFILE ecb;
    ecb.InitKey("secret", 6, chain0.data(), 24, block, 0, 0);
    // E and D apply ECB with the same key, the building block from which the expected chained
    // output is made.
    auto E = [&](const std::string& b) { return EncryptData(ecb, b); };
    auto D = [&](const std::string& b) { return DecryptData(ecb, b); };
    // XOR of two strings of equal length.
    auto X = [](std::string a, const std::string& b) {
      for (std::size_t i = 0; i < a.size(); ++i) a[i] ^= b[i];
      return a;
    };
    std::string cbc, cfb;
    // Both chains start from the first block's worth of chain0 bytes, which is what the chained
    // objects below must match.
    std::string chainCbc = chain0.substr(0, static_cast<std::size_t>(block)), chainCfb = chainCbc;
    for (int i = 0; i < 5; ++i) {
      const std::string p =
          plain.substr(static_cast<std::size_t>(i * block), static_cast<std::size_t>(block));
      // CBC: each ciphertext block is E(previous chain XOR plain), and it becomes the next chain.
      chainCbc = E(X(chainCbc, p));
      cbc += chainCbc;
      // CFB: each ciphertext block is E(previous chain) XOR plain, and it becomes the next chain.
      chainCfb = X(E(chainCfb), p);
      cfb += chainCfb;
    }
    for (int mode : {1, 2}) {
      const std::string& expected = mode == 1 ? cbc : cfb;
      CRijndaelFILE c;
      c.InitKey("secret", 6, chain0.data(), 24, block, mode, 0);
      EXPECT_EQ(EncryptData(c, plain), expected) << block << " " << mode;
      // The running chain goes on across calls...
      c.RestartChain();
      std::string split = EncryptData(c, plain.substr(0, static_cast<std::size_t>(2 * block)));
      split += EncryptData(c, plain.substr(static_cast<std::size_t>(2 * block)));
      EXPECT_EQ(split, expected);
      // ...and RestartChain goes back to the initial chain.
      c.RestartChain();
      EXPECT_EQ(DecryptData(c, expected), plain);
      c.RestartChain();
      std::string back = DecryptData(c, expected.substr(0, static_cast<std::size_t>(block)));
      back += DecryptData(c, expected.substr(static_cast<std::size_t>(block)));
      EXPECT_EQ(back, plain);
      // In place.
      c.RestartChain();
      std::string buf = plain;
      c.EncryptData(buf.data(), buf.data(), buf.size());
      EXPECT_EQ(buf, expected);
      c.RestartChain();
      c.DecryptData(buf.data(), buf.data(), buf.size());
      EXPECT_EQ(buf, plain);
    }
    // ECB: blocks alone, the chain plays no part.
    EXPECT_EQ(D(E(plain)), plain);
    // Encrypting the first block alone gives the first block of the whole, since ECB uses no
    // chain.
    EXPECT_EQ(E(plain).substr(0, static_cast<std::size_t>(block)),
              E(plain.substr(0, static_cast<std::size_t>(block))));
  }
}

TEST_P(Modes, NullChainIsZero) {
  CRijndaelFILE a, b;
  const char zeros[32] = {};
  // A null chain must behave like 32 zero bytes.
  a.InitKey("k", 1, nullptr, 16, 16, 1, 0);
  b.InitKey("k", 1, zeros, 16, 16, 1, 0);
  const std::string plain = Pattern(48);
  EXPECT_EQ(EncryptData(a, plain), EncryptData(b, plain));
}

// ------------------------------------------------------------ containers

// Vectors made by the separate reference in data/make_vectors.py: every key
// size x block size x mode x padding, plain lengths around the piece and
// block edges, key data with a zero byte inside.
TEST_P(Modes, ReferenceContainers) {
  ScratchFolder dir;
  auto rows = container_test::ReadVectors("containers.txt");
  // 81 rows, one for each combination of key length, block size, mode and padding, and each row
  // has eight fields.
  ASSERT_EQ(rows.size(), 81u);
  for (const auto& row : rows) {
    ASSERT_EQ(row.size(), 8u);
    const std::string keyData = FromHex(row[0]), chain = FromHex(row[1]);
    const int keyLen = std::stoi(row[2]), block = std::stoi(row[3]);
    const int mode = std::stoi(row[4]), pad = std::stoi(row[5]);
    const std::string plain = FromHex(row[6]), container = FromHex(row[7]);
    SCOPED_TRACE(row[2] + " " + row[3] + " " + row[4] + " " + row[5] + " len " +
                 std::to_string(plain.size()));
    CRijndaelFILE c;
    c.InitKey(keyData.data(), static_cast<int>(keyData.size()), chain.data(), keyLen, block, mode,
              pad);
    WriteFile(dir / "plain", plain);
    c.EncryptContainer(dir / "plain", dir / "made");
    // Compared as hex so that a failure prints a readable difference.
    EXPECT_EQ(ToHex(ReadExistingFile(dir / "made")), ToHex(container));
    WriteFile(dir / "given", container);
    c.DecryptContainer(dir / "given", dir / "back");
    const std::string back = ReadExistingFile(dir / "back");
    // The decrypted file is the container less its 32-byte signature, with the padding still in
    // it.
    ASSERT_EQ(back.size(), container.size() - 32);
    EXPECT_EQ(back.substr(0, plain.size()), plain);
    // The padding stays: zeros, blanks or the count.
    const std::size_t added = back.size() - plain.size();
    // Padding mode 0 adds zeros, mode 1 adds blanks, and mode 2 adds bytes equal to the count
    // added.
    const char value = pad == 0 ? '\0' : pad == 1 ? ' ' : static_cast<char>(added);
    EXPECT_EQ(back.substr(plain.size()), std::string(added, value));
  }
}

TEST_P(Modes, EngineKeyRoundTrips) {
  ScratchFolder dir;
  CRijndaelFILE c;
  InitEngineKey(c);
  for (std::size_t size :
       {0u, 1u, 15u, 16u, 17u, 383u, 384u, 385u, 767u, 768u, 1000u, 4096u, 100003u}) {
    const std::string plain = Pattern(size, static_cast<unsigned>(size));
    WriteFile(dir / "setup.inf", plain);
    c.EncryptContainer(dir / "setup.inf", dir / "setup.nsx");
    // Sizes round up to a multiple of 16. For example, 17 bytes become 32, so the container is 64
    // bytes, and 0 bytes give just the 32-byte signature.
    const std::size_t padded = (size + 15) / 16 * 16;
    EXPECT_EQ(fs::file_size(dir / "setup.nsx"), 32 + padded) << size;
    EXPECT_EQ(ToHex(ReadExistingFile(dir / "setup.nsx").substr(0, 32)), kEngineSignature);
    c.DecryptContainer(dir / "setup.nsx", dir / "out.inf");
    // The plain file followed by zeros up to the next multiple of 16.
    EXPECT_EQ(ReadExistingFile(dir / "out.inf"), plain + std::string(padded - size, '\0')) << size;
  }
}

TEST_P(Modes, PaddingModes) {
  ScratchFolder dir;
  const char chain[16] = {};
  for (int pad : {0, 1, 2}) {
    // 5 and 389 need 11 bytes of padding, while 16, 384 and 416 need none.
    for (std::size_t size : {5u, 16u, 384u + 5u, 384u + 32u, 384u}) {
      CRijndaelFILE c;
      c.InitKey("pad", 3, chain, 16, 16, 0, pad);
      const std::string plain = Pattern(size, static_cast<unsigned>(pad));
      WriteFile(dir / "p", plain);
      c.EncryptContainer(dir / "p", dir / "c");
      c.DecryptContainer(dir / "c", dir / "b");
      const std::string back = ReadExistingFile(dir / "b");
      // The count of bytes to the next multiple of 16, which is 0 when the size is already on one:
      // 389 gives 11 and 384 gives 0.
      const std::size_t added = (16 - size % 16) % 16;
      ASSERT_EQ(back.size(), size + added) << pad << " " << size;
      const char value = pad == 0 ? '\0' : pad == 1 ? ' ' : static_cast<char>(added);
      EXPECT_EQ(back, plain + std::string(added, value)) << pad << " " << size;
    }
  }
}

TEST_P(Modes, ChainedModesAcrossPieces) {
  // A container of many pieces equals EncryptData of the whole padded file
  // in one call: the chain runs on from piece to piece.
  ScratchFolder dir;
  const std::string chain = Pattern(32, 11);
  for (int mode : {1, 2}) {
    for (int block : {16, 24, 32}) {
      CRijndaelFILE c;
      c.InitKey("chain", 5, chain.data(), 16, block, mode, 2);
      const std::string plain = Pattern(2000, 4);
      WriteFile(dir / "p", plain);
      c.EncryptContainer(dir / "p", dir / "c");
      std::string padded = plain;
      // For 2000 bytes, block 16 adds 0, block 24 adds 16 (2000 % 24 is 8) and block 32 adds 16
      // (2000 % 32 is 16).
      const std::size_t added = (block - plain.size() % block) % block;
      padded += std::string(added, static_cast<char>(added));
      // The container began from the initial chain, so the one-call encryption must begin there
      // too.
      c.RestartChain();
      EXPECT_EQ(ReadExistingFile(dir / "c"), Signature(c) + EncryptData(c, padded))
          << mode << block;
      c.DecryptContainer(dir / "c", dir / "b");
      EXPECT_EQ(ReadExistingFile(dir / "b"), padded);
    }
  }
}

TEST(Container, SignatureOnlyGivesEmptyFile) {
  ScratchFolder dir;
  CRijndaelFILE c;
  InitEngineKey(c);
  WriteFile(dir / "c", FromHex(kEngineSignature));
  WriteFile(dir / "p", "old contents");
  // A container holding only the signature decrypts to nothing and empties the existing output
  // file.
  c.DecryptContainer(dir / "c", dir / "p");
  EXPECT_TRUE(fs::exists(dir / "p"));
  EXPECT_EQ(fs::file_size(dir / "p"), 0u);
}

TEST(Container, WrongSignatureLeavesEmptyPlainFile) {
  ScratchFolder dir;
  CRijndaelFILE c;
  InitEngineKey(c);
  std::string good = FromHex(kEngineSignature) + Pattern(64);
  const std::string path = dir / "setup.nsx";
  for (int i : {0, 17, 31}) {
    std::string bad = good;
    // Flips one bit at the first, a middle and the last signature byte.
    bad[static_cast<std::size_t>(i)] ^= 1;
    WriteFile(path, bad);
    WriteFile(dir / "setup.inf", "old contents");
    EXPECT_EQ(ErrorOf([&] { c.DecryptContainer(path, dir / "setup.inf"); }),
              "FileCrypt ERROR: File " + path + " cannot be Correctly Decrypted!");
    // The old contents are gone even though decryption failed.
    EXPECT_EQ(fs::file_size(dir / "setup.inf"), 0u);
  }
}

TEST(Container, ShortFileRefused) {
  ScratchFolder dir;
  CRijndaelFILE c;
  InitEngineKey(c);
  const std::string sig = FromHex(kEngineSignature);
  // Lengths under 32 bytes hold a partial signature or none, and are refused with the same
  // message.
  for (std::size_t len : {0u, 1u, 16u, 31u}) {
    WriteFile(dir / "short.nsx", sig.substr(0, len));
    EXPECT_EQ(ErrorOf([&] { c.DecryptContainer(dir / "short.nsx", dir / "out"); }),
              "FileCrypt ERROR: File " + (dir / "short.nsx") + " cannot be Correctly Decrypted!");
    EXPECT_EQ(fs::file_size(dir / "out"), 0u);
  }
}

TEST(Container, WrongKeyRefused) {
  ScratchFolder dir;
  CRijndaelFILE maker;
  InitEngineKey(maker);
  WriteFile(dir / "p", Pattern(500));
  maker.EncryptContainer(dir / "p", dir / "c");
  const char zero[32] = {};
  struct Key {
    const char* data;
    int len, keyLen, block, mode, pad;
  } keys[] = {{".p..ov.#.58062", 14, 16, 16, 0, 0}, {".p..ov.#.5806", 13, 16, 16, 0, 0},
              {".p..ov.#.58061", 14, 24, 16, 0, 0}, {".p..ov.#.58061", 14, 16, 32, 0, 0},
              {".p..ov.#.58061", 14, 16, 16, 1, 0}, {".p..ov.#.58061", 14, 16, 16, 0, 2}};
  // Each entry differs from the maker's settings in one thing: key data, its length, key length,
  // block size, mode or padding. Each is refused as a wrong signature.
  for (const auto& k : keys) {
    CRijndaelFILE c;
    c.InitKey(k.data, k.len, zero, k.keyLen, k.block, k.mode, k.pad);
    EXPECT_EQ(ErrorOf([&] { c.DecryptContainer(dir / "c", dir / "out"); }),
              "FileCrypt ERROR: File " + (dir / "c") + " cannot be Correctly Decrypted!");
    EXPECT_EQ(fs::file_size(dir / "out"), 0u);
  }
}

TEST(Container, RaggedTailAfterWholePieces) {
  ScratchFolder dir;
  CRijndaelFILE c;
  InitEngineKey(c);
  // 401 bytes are one 384-byte piece plus 17 more, and 17 is not a whole 16-byte block.
  const std::string body = Pattern(401, 8);
  WriteFile(dir / "c", FromHex(kEngineSignature) + body);
  EXPECT_EQ(ErrorOf([&] { c.DecryptContainer(dir / "c", dir / "p"); }), "Illegal Block Size!");
  // The first 384 bytes were decrypted and written before the failure.
  EXPECT_EQ(ReadExistingFile(dir / "p"), DecryptData(c, body.substr(0, 384)));
}

TEST(Container, RaggedTailInFirstPiece) {
  ScratchFolder dir;
  CRijndaelFILE c;
  InitEngineKey(c);
  // 33 bytes fail inside the first piece, so nothing is written and the output stays empty.
  WriteFile(dir / "c", FromHex(kEngineSignature) + Pattern(33, 8));
  EXPECT_EQ(ErrorOf([&] { c.DecryptContainer(dir / "c", dir / "p"); }), "Illegal Block Size!");
  EXPECT_EQ(fs::file_size(dir / "p"), 0u);
}

TEST(Container, TruncatedOrDamagedNeverPasses) {
  // Every cut that is not on a block edge fails; so does any change to the
  // signature. (A cut exactly on a block edge cannot be seen: the format
  // records no length.)
  ScratchFolder dir;
  CRijndaelFILE c;
  InitEngineKey(c);
  WriteFile(dir / "p", Pattern(500, 2));
  c.EncryptContainer(dir / "p", dir / "c");
  // 500 bytes are padded to 512 and follow the 32-byte signature.
  const std::string whole = ReadExistingFile(dir / "c");  // 32 + 512 bytes
  for (std::size_t len = 0; len < whole.size(); ++len) {
    // Lengths 81 to 399 are skipped to save time, and the jump to 400 still covers the piece edge
    // at 416.
    if (len > 80 && len < 400) len = 400;  // the start, and the piece edge at 32 + 384
    // Bodies of whole 16-byte blocks decrypt without error, so they are not tried. For example, 48
    // is skipped and 49 is tried.
    if (len >= 32 && (len - 32) % 16 == 0) continue;
    WriteFile(dir / "t", whole.substr(0, len));
    EXPECT_NE(ErrorOf([&] { c.DecryptContainer(dir / "t", dir / "o"); }), "(no exception)") << len;
  }
}

TEST(Container, SamePathFailsBeforeOpening) {
  ScratchFolder dir;
  CRijndaelFILE c;
  InitEngineKey(c);
  const std::string missing = dir / "missing.nsx";
  // The same-path check runs before either file is opened, so the missing file does not appear.
  EXPECT_EQ(ErrorOf([&] { c.DecryptContainer(missing, missing); }),
            "FileCrypt ERROR: The same File for Input and Output " + missing + "!");
  EXPECT_EQ(ErrorOf([&] { c.EncryptContainer(missing, missing); }),
            "FileCrypt ERROR: The same File for Input and Output " + missing + "!");
  EXPECT_FALSE(fs::exists(missing));
  const std::string existing = dir / "setup.inf";
  WriteFile(existing, "keep me");
  EXPECT_THROW(c.EncryptContainer(existing, existing), std::runtime_error);
  EXPECT_THROW(c.DecryptContainer(existing, existing), std::runtime_error);
  // The existing file is neither read as input nor truncated as output.
  EXPECT_EQ(ReadExistingFile(existing), "keep me");
  // The comparison is of the strings: another spelling of the same file is
  // not caught here.
  const std::string other = (dir.path() / "." / "setup.inf").string();
  EXPECT_EQ(ErrorOf([&] { c.EncryptContainer(existing, other); }), "(no exception)");
}

TEST(Container, OpenFailures) {
  ScratchFolder dir;
  CRijndaelFILE c;
  InitEngineKey(c);
  const std::string missing = dir / "nope.nsx";
  const std::string nowhere = (dir.path() / "no-such-folder" / "x").string();
  EXPECT_EQ(ErrorOf([&] { c.DecryptContainer(missing, dir / "out"); }),
            "FileCrypt ERROR: Cannot open File " + missing + "!");
  EXPECT_FALSE(fs::exists(dir / "out"));  // input is opened first
  EXPECT_EQ(ErrorOf([&] { c.EncryptContainer(missing, dir / "out"); }),
            "FileCrypt ERROR: Cannot open File " + missing + "!");
  WriteFile(dir / "in", "data");
  // Once the input has opened, an output in a missing folder fails with its own path in the
  // message.
  EXPECT_EQ(ErrorOf([&] { c.DecryptContainer(dir / "in", nowhere); }),
            "FileCrypt ERROR: Cannot open File " + nowhere + "!");
  EXPECT_EQ(ErrorOf([&] { c.EncryptContainer(dir / "in", nowhere); }),
            "FileCrypt ERROR: Cannot open File " + nowhere + "!");
}

TEST(Container, EachOperationRestartsTheChain) {
  ScratchFolder dir;
  CRijndaelFILE c;
  const std::string chain = Pattern(16, 3);
  c.InitKey("cbc", 3, chain.data(), 16, 16, 1, 0);
  WriteFile(dir / "p", Pattern(100));
  c.EncryptContainer(dir / "p", dir / "c1");
  char junk[32] = {};
  c.EncryptData(junk, junk, 32);  // moves the running chain
  c.EncryptContainer(dir / "p", dir / "c2");
  // Each container starts from the initial chain, so the extra EncryptData does not change the
  // result.
  EXPECT_EQ(ReadExistingFile(dir / "c1"), ReadExistingFile(dir / "c2"));
  c.EncryptData(junk, junk, 32);
  // Decryption restarts the chain too, so the moved chain does not spoil the first 100 bytes.
  c.DecryptContainer(dir / "c1", dir / "b");
  EXPECT_EQ(ReadExistingFile(dir / "b").substr(0, 100), Pattern(100));
}

// A Files service that maps "Q:\<name>" into the scratch folder, as the sim
// platform maps its drives into the machine folder.
class MappedFiles : public testsupport::PathOnlyFiles {
 public:
  explicit MappedFiles(std::string root) : root_(std::move(root)) {}
  std::string NativePath(const std::string& path) const override {
    // Counted so the test can see how many paths went through the service. The counter is mutable
    // because NativePath is const.
    ++calls;
    // "Q:\name" becomes root/name, and any other path goes to root/unmapped.
    if (path.rfind("Q:\\", 0) == 0) return root_ + "/" + path.substr(3);
    return root_ + "/unmapped";
  }
  std::string CurrentDirectory() const override { return "Q:\\"; }

  mutable int calls = 0;

 private:
  std::string root_;
};

TEST(Container, PathsGoThroughFiles) {
  ScratchFolder dir;
  MappedFiles files(dir.path().string());
  CRijndaelFILE c(&files);
  InitEngineKey(c);
  WriteFile(dir / "setup.inf", "[APPINFO]\r\n");
  c.EncryptContainer("Q:\\setup.inf", "Q:\\setup.nsx");
  // One call per path: the input and the output of one container.
  EXPECT_EQ(files.calls, 2);
  // 11 bytes of text padded to 16, plus 32 for the signature.
  EXPECT_EQ(fs::file_size(dir / "setup.nsx"), 48u);
  c.DecryptContainer("Q:\\setup.nsx", "Q:\\run.inf");
  // 5 zero bytes pad the 11-byte text to 16.
  EXPECT_EQ(ReadExistingFile(dir / "run.inf"), std::string("[APPINFO]\r\n") + std::string(5, '\0'));
  // Messages carry the paths as the caller gave them.
  EXPECT_EQ(ErrorOf([&] { c.DecryptContainer("Q:\\data.nsx", "Q:\\data.inf"); }),
            "FileCrypt ERROR: Cannot open File Q:\\data.nsx!");
  WriteFile(dir / "bad.nsx", std::string(48, 'x'));
  // 48 bytes of 'x' have the length of a real container but a wrong signature.
  EXPECT_EQ(ErrorOf([&] { c.DecryptContainer("Q:\\bad.nsx", "Q:\\bad.inf"); }),
            "FileCrypt ERROR: File Q:\\bad.nsx cannot be Correctly Decrypted!");
  // The same-file check compares the given strings, before any mapping.
  const int before = files.calls;
  EXPECT_EQ(ErrorOf([&] { c.DecryptContainer("Q:\\setup.nsx", "Q:\\setup.nsx"); }),
            "FileCrypt ERROR: The same File for Input and Output Q:\\setup.nsx!");
  // A refused pair of identical paths causes no mapping at all.
  EXPECT_EQ(files.calls, before);
}

TEST(Container, LargeFileStreams) {
  // 20 MB through the container; the object holds only its fixed buffers
  // (it has no other storage; this checks the result).
  ScratchFolder dir;
  CRijndaelFILE c;
  InitEngineKey(c);
  // 20 MiB + 5 leaves 5 bytes in the last block, so 11 padding bytes follow.
  const std::string plain = Pattern(20 * 1024 * 1024 + 5, 21);
  WriteFile(dir / "p", plain);
  c.EncryptContainer(dir / "p", dir / "c");
  c.DecryptContainer(dir / "c", dir / "b");
  const std::string back = ReadExistingFile(dir / "b");
  EXPECT_EQ(back.size(), plain.size() + 11);
  EXPECT_TRUE(back.compare(0, plain.size(), plain) == 0);
  // The object must stay under 4 KiB, so it cannot be holding the whole file.
  static_assert(sizeof(CRijndaelFILE) < 4096, "fixed buffers only");
}

}  // namespace
