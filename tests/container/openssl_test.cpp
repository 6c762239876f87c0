// Containers cross-checked with the openssl command: its AES output with the
// signature in front decrypts to the same bytes, and the ciphertext of our
// containers decrypts under openssl. Skipped when openssl is absent.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "container/engine_key.h"
#include "container/rijndael_file.h"
#include "support/host_files.h"
#include "support/scratch_folder.h"
#include "test_util.h"

namespace {

using container::CRijndaelFILE;
using container_test::FastPathGuard;
using container_test::Pattern;
using container_test::ToHex;
using testsupport::ReadExistingFile;
using testsupport::ScratchFolder;
using testsupport::WriteFile;

// True when an openssl command runs and exits 0.
bool HaveOpenssl() {
  return std::system("openssl version >/dev/null 2>&1") == 0;
}

// Runs "openssl enc" on in -> out; returns true on success.
bool RunOpenssl(const std::string& args, const std::string& in, const std::string& out) {
  const std::string cmd =
      "openssl enc " + args + " -in '" + in + "' -out '" + out + "' 2>/dev/null";
  return std::system(cmd.c_str()) == 0;
}

// Returns the 32-byte key signature that a container starts with, as a string.
std::string Signature(const CRijndaelFILE& c) {
  char sig[32];
  c.ComputeKeySignature(sig);
  return std::string(sig, 32);
}

// The parameter picks the path: false for the portable code, true for the AES-instruction path,
// which is skipped on processors without it.
class Openssl : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    if (!HaveOpenssl()) GTEST_SKIP() << "openssl is not installed";
    if (GetParam() && !container::FastPathAvailable()) GTEST_SKIP() << "no AES instructions";
  }
  // guard_ is given the parameter for the whole lifetime of the test.
  FastPathGuard guard_{GetParam()};
};

INSTANTIATE_TEST_SUITE_P(Paths, Openssl, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "AesNi" : "Portable"; });

// The engine key in hex, the form openssl's -K option takes.
const std::string kEngineKeyHex = ToHex(".p..ov.#.58061.p");

TEST_P(Openssl, ContainerMadeByOpensslDecrypts) {
  ScratchFolder dir;
  CRijndaelFILE c;
  InitEngineKey(c);
  // Every size is a multiple of 16, because with -nopad openssl refuses a partial block. For
  // example, 3 MiB + 48 is 196611 blocks.
  for (std::size_t size : {16u, 384u, 400u, 100000u, 3u * 1024 * 1024 + 48}) {
    const std::string plain = Pattern(size, static_cast<unsigned>(size));
    WriteFile(dir / "plain", plain);
    ASSERT_TRUE(RunOpenssl("-aes-128-ecb -nopad -K " + kEngineKeyHex, dir / "plain", dir / "ct"));
    // A container is the signature followed by raw ECB ciphertext, so putting the signature in
    // front of openssl's output makes one.
    WriteFile(dir / "setup.nsx", Signature(c) + ReadExistingFile(dir / "ct"));
    c.DecryptContainer(dir / "setup.nsx", dir / "setup.inf");
    EXPECT_TRUE(ReadExistingFile(dir / "setup.inf") == plain) << size;
  }
}

TEST_P(Openssl, ContainerDecryptsUnderOpenssl) {
  ScratchFolder dir;
  CRijndaelFILE c;
  InitEngineKey(c);
  for (std::size_t size : {1u, 16u, 385u, 100001u, 3u * 1024 * 1024 + 7}) {
    const std::string plain = Pattern(size, static_cast<unsigned>(size) + 1);
    WriteFile(dir / "plain", plain);
    c.EncryptContainer(dir / "plain", dir / "c");
    // Dropping the 32-byte signature leaves the ciphertext that openssl can decrypt.
    WriteFile(dir / "ct", ReadExistingFile(dir / "c").substr(32));
    ASSERT_TRUE(RunOpenssl("-d -aes-128-ecb -nopad -K " + kEngineKeyHex, dir / "ct", dir / "back"));
    // Sizes are rounded up to whole blocks and padded with zeros. For example, 385 becomes 400, so
    // 15 zeros follow the plain text.
    const std::size_t padded = (size + 15) / 16 * 16;
    EXPECT_TRUE(ReadExistingFile(dir / "back") == plain + std::string(padded - size, '\0')) << size;
  }
}

// The other key lengths and the chained modes (16-byte block only: openssl
// has AES, not the wider Rijndael blocks). Full-block CFB is openssl's CFB128.
TEST_P(Openssl, OtherKeysAndModes) {
  ScratchFolder dir;
  const std::string iv = Pattern(16, 77);
  // 5008 bytes is 313 blocks of 16.
  const std::string plain = Pattern(5008, 9);  // a multiple of 16: no padding
  WriteFile(dir / "plain", plain);
  // Mode numbers 0, 1 and 2 index these names.
  const char* modeNames[] = {"ecb", "cbc", "cfb"};
  for (int keyLen : {16, 24, 32}) {
    for (int mode : {0, 1, 2}) {
      CRijndaelFILE c;
      c.InitKey("openssl-check", 13, iv.data(), keyLen, 16, mode, 0);
      // openssl needs the key bytes themselves, so they are read from the object after InitKey.
      const std::string key(reinterpret_cast<const char*>(c.Key()),
                            static_cast<std::size_t>(keyLen));
      std::string args =
          "-aes-" + std::to_string(keyLen * 8) + "-" + modeNames[mode] + " -nopad -K " + ToHex(key);
      // ECB takes no IV. The chained modes get the same chain that InitKey was given.
      if (mode != 0) args += " -iv " + ToHex(iv);
      SCOPED_TRACE(args);
      ASSERT_TRUE(RunOpenssl(args, dir / "plain", dir / "ct"));
      c.EncryptContainer(dir / "plain", dir / "c");
      // The object's container must equal its own signature followed by openssl's ciphertext.
      EXPECT_TRUE(ReadExistingFile(dir / "c") == Signature(c) + ReadExistingFile(dir / "ct"));
      c.DecryptContainer(dir / "c", dir / "back");
      EXPECT_TRUE(ReadExistingFile(dir / "back") == plain);
    }
  }
}

}  // namespace
