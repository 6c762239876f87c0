// The Rijndael block cipher with 16-, 24- and 32-byte blocks and keys
// (with a 16-byte block it is AES as published in FIPS-197). Blocks only:
// the modes of operation live in CRijndaelFILE.
//
// The portable code uses the round tables. When the processor has the AES
// instructions and the block is 16 bytes, the same schedule drives them
// instead (see aesni.h); SetFastPathEnabled(false) forces the portable code,
// for tests and comparisons.
#pragma once

#include <cstddef>
#include <cstdint>

namespace container {

class Rijndael {
 public:
  static constexpr int kMaxBlockWords = 8;
  static constexpr int kMaxRounds = 14;

  // keyLength and blockSize are 16, 24 or 32 (the caller validates them).
  void ExpandKey(const uint8_t* key, int keyLength, int blockSize);

  int BlockSize() const { return nb_ * 4; }
  int Rounds() const { return nr_; }

  void EncryptBlock(const uint8_t* in, uint8_t* out) const;
  void DecryptBlock(const uint8_t* in, uint8_t* out) const;
  // Many independent blocks (ECB); in and out may be the same buffer.
  void EncryptBlocks(const uint8_t* in, uint8_t* out, std::size_t blocks) const;
  void DecryptBlocks(const uint8_t* in, uint8_t* out, std::size_t blocks) const;

  // Whether the blocks of this key go through the AES instructions now.
  bool UsesFastPath() const;

 private:
  void EncryptPortable(const uint8_t* in, uint8_t* out) const;
  void DecryptPortable(const uint8_t* in, uint8_t* out) const;

  int nb_ = 4;   // block size in 32-bit words
  int nk_ = 4;   // key length in 32-bit words
  int nr_ = 10;  // rounds
  // Round keys, round r at [r][0..nb-1]; words with the first byte high.
  uint32_t enc_[kMaxRounds + 1][kMaxBlockWords] = {};
  // The equivalent inverse cipher's keys: dec_[r] = InvMixColumns(enc_[nr-r])
  // for 0 < r < nr, dec_[0] = enc_[nr], dec_[nr] = enc_[0].
  uint32_t dec_[kMaxRounds + 1][kMaxBlockWords] = {};
  // The same two schedules as bytes for the AES instructions (16-byte block).
  bool fastKeys_ = false;
  uint8_t fastEnc_[(kMaxRounds + 1) * 16] = {};
  uint8_t fastDec_[(kMaxRounds + 1) * 16] = {};
};

// The processor has the AES instructions (and SSE4.1), and this build can use them.
bool FastPathAvailable();
// Process-wide switch, on by default; off forces the portable code.
void SetFastPathEnabled(bool enabled);
bool FastPathEnabled();

}  // namespace container
