// The Rijndael tables: S-box, inverse S-box, the four forward and four
// inverse round tables, and the round constants. They are computed at
// compile time from their definitions in FIPS-197 (the field GF(2^8) with
// the polynomial x^8 + x^4 + x^3 + x + 1, the affine map with 0x63), so
// nothing here is typed in by hand.
#pragma once

#include <array>
#include <cstdint>

namespace container::tables {

constexpr uint8_t Xtime(uint8_t x) {
  return static_cast<uint8_t>((x << 1) ^ ((x & 0x80) ? 0x1b : 0x00));
}

// Product in GF(2^8).
constexpr uint8_t Mul(uint8_t a, uint8_t b) {
  uint8_t r = 0;
  while (b != 0) {
    if (b & 1) r ^= a;
    a = Xtime(a);
    b >>= 1;
  }
  return r;
}

constexpr uint8_t Rotl8(uint8_t x, int n) {
  return static_cast<uint8_t>((x << n) | (x >> (8 - n)));
}

constexpr std::array<uint8_t, 256> MakeSbox() {
  // Powers of the generator 3 give the multiplicative inverse: inv(3^i) = 3^(255-i).
  std::array<uint8_t, 256> exp{};
  std::array<uint8_t, 256> log{};
  uint8_t x = 1;
  for (int i = 0; i < 255; ++i) {
    exp[i] = x;
    log[x] = static_cast<uint8_t>(i);
    x = Mul(x, 3);
  }
  std::array<uint8_t, 256> s{};
  for (int v = 0; v < 256; ++v) {
    uint8_t inv = v == 0 ? 0 : exp[(255 - log[v]) % 255];
    s[v] = static_cast<uint8_t>(inv ^ Rotl8(inv, 1) ^ Rotl8(inv, 2) ^ Rotl8(inv, 3) ^
                                Rotl8(inv, 4) ^ 0x63);
  }
  return s;
}

inline constexpr std::array<uint8_t, 256> kSbox = MakeSbox();

constexpr std::array<uint8_t, 256> MakeInvSbox() {
  std::array<uint8_t, 256> si{};
  for (int v = 0; v < 256; ++v) si[kSbox[v]] = static_cast<uint8_t>(v);
  return si;
}

inline constexpr std::array<uint8_t, 256> kInvSbox = MakeInvSbox();

constexpr uint32_t Word(uint8_t b0, uint8_t b1, uint8_t b2, uint8_t b3) {
  return (uint32_t{b0} << 24) | (uint32_t{b1} << 16) | (uint32_t{b2} << 8) | uint32_t{b3};
}

constexpr uint32_t Rotr32(uint32_t x, int n) {
  return (x >> n) | (x << (32 - n));
}

// Round tables, words with the first state byte of a column in the high byte.
// te[0][x] is the MixColumns column of S[x] (2, 1, 1, 3 times S[x]); te[k] is
// te[0] rotated right by 8k bits. td likewise with InvS[x] and (e, 9, d, b).
constexpr std::array<std::array<uint32_t, 256>, 4> MakeTe() {
  std::array<std::array<uint32_t, 256>, 4> t{};
  for (int x = 0; x < 256; ++x) {
    uint8_t s = kSbox[x];
    uint32_t w = Word(Mul(s, 2), s, s, Mul(s, 3));
    for (int k = 0; k < 4; ++k) t[k][x] = k == 0 ? w : Rotr32(w, 8 * k);
  }
  return t;
}

constexpr std::array<std::array<uint32_t, 256>, 4> MakeTd() {
  std::array<std::array<uint32_t, 256>, 4> t{};
  for (int x = 0; x < 256; ++x) {
    uint8_t s = kInvSbox[x];
    uint32_t w = Word(Mul(s, 0x0e), Mul(s, 0x09), Mul(s, 0x0d), Mul(s, 0x0b));
    for (int k = 0; k < 4; ++k) t[k][x] = k == 0 ? w : Rotr32(w, 8 * k);
  }
  return t;
}

inline constexpr std::array<std::array<uint32_t, 256>, 4> kTe = MakeTe();
inline constexpr std::array<std::array<uint32_t, 256>, 4> kTd = MakeTd();

// Round constants x^(i) for i = 0.. : 01, 02, 04, ..., 80, 1b, 36, ...
// 30 of them cover the longest schedule (block 32, key 16: 120 words / 4).
constexpr std::array<uint8_t, 30> MakeRcon() {
  std::array<uint8_t, 30> r{};
  uint8_t x = 1;
  for (auto& v : r) {
    v = x;
    x = Xtime(x);
  }
  return r;
}

inline constexpr std::array<uint8_t, 30> kRcon = MakeRcon();

// Spot checks against FIPS-197 Figure 7 and Figure 14.
static_assert(kSbox[0x00] == 0x63 && kSbox[0x53] == 0xed && kSbox[0xff] == 0x16);
static_assert(kInvSbox[0x63] == 0x00 && kInvSbox[0x00] == 0x52);
static_assert(kRcon[9] == 0x36);

}  // namespace container::tables
