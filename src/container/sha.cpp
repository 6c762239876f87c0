/*
 * Computes SHA-256 over data fed in pieces. AddData updates a 64-bit bit count, fills the 64-byte
 * block_ buffer and runs Transform on each full block, taken either from block_ or straight from
 * the input. FinalDigest appends the marker and length, runs the last one or two Transforms,
 * writes the state words big-endian and calls Reset, so one object can hash several messages in
 * turn. The added_ flag makes FinalDigest refuse a message with no data.
 */
#include "container/sha.h"

#include <cstring>
#include <stdexcept>

#include "container/errors.h"

namespace container {

namespace {

// The starting state words, copied in by every Reset.
constexpr uint32_t kInitial[8] = {0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
                                  0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};

// One constant per round, added at step i of Transform.
constexpr uint32_t kK[64] = {
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2};

inline uint32_t Rotr(uint32_t x, int n) {
  return (x >> n) | (x << (32 - n));
}

}  // namespace

// Returns the object to an empty message; both the constructor and FinalDigest call it.
void CSHA::Reset() {
  std::memcpy(state_, kInitial, sizeof state_);
  countLow_ = countHigh_ = 0;
  std::memset(block_, 0, sizeof block_);
  used_ = 0;
  added_ = false;
}

void CSHA::Transform(const uint8_t* p) {
  uint32_t w[64];
  // The 64-byte block is read as sixteen big-endian words.
  for (int i = 0; i < 16; ++i) {
    w[i] = (uint32_t{p[4 * i]} << 24) | (uint32_t{p[4 * i + 1]} << 16) |
           (uint32_t{p[4 * i + 2]} << 8) | uint32_t{p[4 * i + 3]};
  }
  // Extends the sixteen words to the 64-word schedule, building each new word from four earlier
  // ones.
  for (int i = 16; i < 64; ++i) {
    uint32_t s0 = Rotr(w[i - 15], 7) ^ Rotr(w[i - 15], 18) ^ (w[i - 15] >> 3);
    uint32_t s1 = Rotr(w[i - 2], 17) ^ Rotr(w[i - 2], 19) ^ (w[i - 2] >> 10);
    w[i] = w[i - 16] + s0 + w[i - 7] + s1;
  }
  uint32_t a = state_[0], b = state_[1], c = state_[2], d = state_[3];
  uint32_t e = state_[4], f = state_[5], g = state_[6], h = state_[7];
  for (int i = 0; i < 64; ++i) {
    uint32_t t1 =
        h + (Rotr(e, 6) ^ Rotr(e, 11) ^ Rotr(e, 25)) + ((e & f) ^ (~e & g)) + kK[i] + w[i];
    uint32_t t2 = (Rotr(a, 2) ^ Rotr(a, 13) ^ Rotr(a, 22)) + ((a & b) ^ (a & c) ^ (b & c));
    h = g;
    g = f;
    f = e;
    e = d + t1;
    d = c;
    c = b;
    b = a;
    a = t1 + t2;
  }
  // Adding the working variables into the state carries the result on to the next block.
  state_[0] += a;
  state_[1] += b;
  state_[2] += c;
  state_[3] += d;
  state_[4] += e;
  state_[5] += f;
  state_[6] += g;
  state_[7] += h;
}

void CSHA::AddData(const char* data, std::ptrdiff_t length) {
  // A length of zero or less raises before anything changes, so added_ and the count stay as they
  // were.
  if (length < 1) throw std::runtime_error(errors::kShaAddData);
  added_ = true;
  const auto* p = reinterpret_cast<const uint8_t*>(data);
  // Bit count: length * 8 added to the two halves with carry.
  const uint64_t bits = static_cast<uint64_t>(length) << 3;
  const uint32_t low = countLow_ + static_cast<uint32_t>(bits);
  // Carry example: countLow_ 0xFFFFFFF8 plus 8 bits wraps low to 0, which is smaller, so
  // countHigh_ gains 1.
  countHigh_ += static_cast<uint32_t>(bits >> 32) + (low < countLow_ ? 1 : 0);
  countLow_ = low;

  std::size_t n = static_cast<std::size_t>(length);
  // A partial block is topped up first: with used_ 60 and length 10, four bytes complete it, it is
  // transformed, and the other six bytes wait in block_.
  if (used_ > 0) {
    std::size_t take = 64 - static_cast<std::size_t>(used_);
    if (take > n) take = n;
    std::memcpy(block_ + used_, p, take);
    used_ += static_cast<int>(take);
    p += take;
    n -= take;
    // Returns while the block is still short; n is zero at that point.
    if (used_ < 64) return;
    Transform(block_);
    used_ = 0;
  }
  // Whole blocks are hashed straight from the input without being copied.
  for (; n >= 64; n -= 64, p += 64) Transform(p);
  if (n > 0) {
    std::memcpy(block_, p, n);
    used_ = static_cast<int>(n);
  }
}

void CSHA::FinalDigest(char* digest) {
  if (!added_) throw std::runtime_error(errors::kShaNoData);
  uint8_t length[8];
  for (int i = 0; i < 4; ++i) {
    length[i] = static_cast<uint8_t>(countHigh_ >> (24 - 8 * i));
    length[4 + i] = static_cast<uint8_t>(countLow_ >> (24 - 8 * i));
  }
  // used_ is at most 63 here, because AddData never leaves a full block waiting, so the 0x80 byte
  // always fits.
  block_[used_++] = 0x80;
  // The length needs bytes 56 to 63. With 55 bytes waiting, the marker brings used_ to 56 and one
  // block suffices; with 56 or more bytes waiting, an extra block is needed.
  if (used_ > 56) {
    std::memset(block_ + used_, 0, 64 - static_cast<std::size_t>(used_));
    Transform(block_);
    used_ = 0;
  }
  std::memset(block_ + used_, 0, 56 - static_cast<std::size_t>(used_));
  std::memcpy(block_ + 56, length, 8);
  Transform(block_);
  for (int i = 0; i < 8; ++i) {
    for (int k = 0; k < 4; ++k) digest[4 * i + k] = static_cast<char>(state_[i] >> (24 - 8 * k));
  }
  // Reset clears added_, so a second FinalDigest without new data raises.
  Reset();
}

}  // namespace container
