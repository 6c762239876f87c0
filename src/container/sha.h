// CSHA: a plain streaming SHA-256 (FIPS 180-2), used for the key signature
// of the script container.
#pragma once

#include <cstddef>
#include <cstdint>

namespace container {

class CSHA {
 public:
  static constexpr int kDigestLength = 32;

  CSHA() { Reset(); }

  // Appends length bytes; a length below 1 raises
  // "FileCrypt ERROR: in CSHA::AddData(), Data Length should be > 0!".
  void AddData(const char* data, std::ptrdiff_t length);
  // Writes the 32-byte digest (state words big-endian) and resets the state.
  // Without data added since the last reset it raises
  // "FileCrypt ERROR: in CSHA::FinalDigest(), No data Added before call!".
  void FinalDigest(char* digest);

  void Reset();

 private:
  void Transform(const uint8_t* block);

  uint32_t state_[8];
  // The message length in bits, as two 32-bit halves.
  uint32_t countLow_;
  uint32_t countHigh_;
  uint8_t block_[64];
  int used_;  // bytes waiting in block_
  bool added_;
};

}  // namespace container

using container::CSHA;
