/*
 * Implements the Rijndael block cipher for 16-, 24- and 32-byte blocks and keys. ExpandKey must
 * run before any block call. It fills the encryption schedule and the equivalent inverse cipher's
 * schedule, plus byte copies for aesni when the block is 16 bytes and the processor has the
 * instructions. The block calls use those copies while the process-wide switch is on; otherwise
 * they use table rounds, instantiated per column count so the state stays in local arrays.
 */
#include "container/rijndael.h"

#include <atomic>
#include <utility>

#include "container/aesni.h"
#include "container/rijndael_tables.h"

namespace container {

namespace {

using tables::kInvSbox;
using tables::kSbox;
using tables::kTd;
using tables::kTe;

// Guards no other data, so UsesFastPath reads it relaxed on each block call; turning it off also
// affects keys already expanded.
std::atomic<bool> g_fastPathEnabled{true};

// First byte in the high bits: bytes 01 02 03 04 give 0x01020304, the word layout of the schedules
// and rounds.
inline uint32_t LoadBe(const uint8_t* p) {
  return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | uint32_t{p[3]};
}

inline void StoreBe(uint8_t* p, uint32_t w) {
  p[0] = static_cast<uint8_t>(w >> 24);
  p[1] = static_cast<uint8_t>(w >> 16);
  p[2] = static_cast<uint8_t>(w >> 8);
  p[3] = static_cast<uint8_t>(w);
}

inline uint32_t SubWord(uint32_t w) {
  return (uint32_t{kSbox[w >> 24]} << 24) | (uint32_t{kSbox[(w >> 16) & 0xff]} << 16) |
         (uint32_t{kSbox[(w >> 8) & 0xff]} << 8) | uint32_t{kSbox[w & 0xff]};
}

inline uint32_t RotWord(uint32_t w) {
  return (w << 8) | (w >> 24);
}

// InvMixColumns of one column, for the decryption schedule.
uint32_t InvMixColumn(uint32_t w) {
  using tables::Mul;
  // Each output byte is one row of the InvMixColumns matrix times the column, multiplied in
  // GF(2^8) through tables::Mul and summed by XOR.
  const uint8_t a0 = static_cast<uint8_t>(w >> 24), a1 = static_cast<uint8_t>(w >> 16);
  const uint8_t a2 = static_cast<uint8_t>(w >> 8), a3 = static_cast<uint8_t>(w);
  auto row = [&](uint8_t c0, uint8_t c1, uint8_t c2, uint8_t c3) {
    return static_cast<uint8_t>(Mul(a0, c0) ^ Mul(a1, c1) ^ Mul(a2, c2) ^ Mul(a3, c3));
  };
  return tables::Word(row(0x0e, 0x0b, 0x0d, 0x09), row(0x09, 0x0e, 0x0b, 0x0d),
                      row(0x0d, 0x09, 0x0e, 0x0b), row(0x0b, 0x0d, 0x09, 0x0e));
}

// ShiftRows offsets of rows 1..3: (1, 2, 3) for 4 and 6 columns, (1, 3, 4) for 8.
template <int Nb>
struct Shifts {
  static constexpr int c1 = 1;
  static constexpr int c2 = Nb == 8 ? 3 : 2;
  static constexpr int c3 = Nb == 8 ? 4 : 3;
};

#if defined(__GNUC__) || defined(__clang__)
#define QN_ALWAYS_INLINE inline __attribute__((always_inline))
#else
#define QN_ALWAYS_INLINE inline
#endif

// One round on all Nb columns, unrolled at compile time (the index packs) so
// that the state stays in registers.
template <int Nb, std::size_t... J>
QN_ALWAYS_INLINE void EncRound(const uint32_t* s, uint32_t* t, const uint32_t* rk,
                               std::index_sequence<J...>) {
  // Output column J takes row 0 from column J and rows 1-3 from columns J+c1, J+c2, J+c3; with Nb
  // 4 and J 3, those are 3, 0, 1, 2. Each byte is one lookup in its kTe table, and the results are
  // XORed with the round key.
  constexpr int c1 = Shifts<Nb>::c1, c2 = Shifts<Nb>::c2, c3 = Shifts<Nb>::c3;
  ((t[J] = kTe[0][s[J] >> 24] ^ kTe[1][(s[(J + c1) % Nb] >> 16) & 0xff] ^
           kTe[2][(s[(J + c2) % Nb] >> 8) & 0xff] ^ kTe[3][s[(J + c3) % Nb] & 0xff] ^ rk[J]),
   ...);
}

template <int Nb, std::size_t... J>
QN_ALWAYS_INLINE void EncLast(const uint32_t* s, uint8_t* out, const uint32_t* rk,
                              std::index_sequence<J...>) {
  // The last round has no column mixing, so it looks up the plain S-box, adds the key and writes
  // the bytes big-endian.
  constexpr int c1 = Shifts<Nb>::c1, c2 = Shifts<Nb>::c2, c3 = Shifts<Nb>::c3;
  (StoreBe(out + 4 * J, ((uint32_t{kSbox[s[J] >> 24]} << 24) |
                         (uint32_t{kSbox[(s[(J + c1) % Nb] >> 16) & 0xff]} << 16) |
                         (uint32_t{kSbox[(s[(J + c2) % Nb] >> 8) & 0xff]} << 8) |
                         uint32_t{kSbox[s[(J + c3) % Nb] & 0xff]}) ^
                            rk[J]),
   ...);
}

// Row i of the output column j comes from column j - ci.
template <int Nb, std::size_t... J>
QN_ALWAYS_INLINE void DecRound(const uint32_t* s, uint32_t* t, const uint32_t* rk,
                               std::index_sequence<J...>) {
  // Undoing ShiftRows reads the other way, so the offsets become Nb - ci: with Nb 4 and J 0, rows
  // 1-3 come from columns 3, 2, 1.
  constexpr int c1 = Nb - Shifts<Nb>::c1, c2 = Nb - Shifts<Nb>::c2, c3 = Nb - Shifts<Nb>::c3;
  ((t[J] = kTd[0][s[J] >> 24] ^ kTd[1][(s[(J + c1) % Nb] >> 16) & 0xff] ^
           kTd[2][(s[(J + c2) % Nb] >> 8) & 0xff] ^ kTd[3][s[(J + c3) % Nb] & 0xff] ^ rk[J]),
   ...);
}

template <int Nb, std::size_t... J>
QN_ALWAYS_INLINE void DecLast(const uint32_t* s, uint8_t* out, const uint32_t* rk,
                              std::index_sequence<J...>) {
  constexpr int c1 = Nb - Shifts<Nb>::c1, c2 = Nb - Shifts<Nb>::c2, c3 = Nb - Shifts<Nb>::c3;
  (StoreBe(out + 4 * J, ((uint32_t{kInvSbox[s[J] >> 24]} << 24) |
                         (uint32_t{kInvSbox[(s[(J + c1) % Nb] >> 16) & 0xff]} << 16) |
                         (uint32_t{kInvSbox[(s[(J + c2) % Nb] >> 8) & 0xff]} << 8) |
                         uint32_t{kInvSbox[s[(J + c3) % Nb] & 0xff]}) ^
                            rk[J]),
   ...);
}

template <std::size_t... J>
QN_ALWAYS_INLINE void Load(const uint8_t* in, uint32_t* s, const uint32_t* rk,
                           std::index_sequence<J...>) {
  ((s[J] = LoadBe(in + 4 * J) ^ rk[J]), ...);
}

// Rounds go in pairs, s -> t -> s, so no copying between them.
template <int Nb>
void EncryptT(const uint32_t (*rk)[Rijndael::kMaxBlockWords], int nr, const uint8_t* in,
              uint8_t* out) {
  constexpr auto cols = std::make_index_sequence<Nb>();
  uint32_t s[Nb], t[Nb];
  Load(in, s, rk[0], cols);
  int r = 1;
  // With nr 10, the pairs cover rounds 1-8 (r = 1, 3, 5, 7) and leave the state in s; round 9 goes
  // to t, and round 10 writes out from t.
  for (; r + 1 < nr; r += 2) {
    EncRound<Nb>(s, t, rk[r], cols);
    EncRound<Nb>(t, s, rk[r + 1], cols);
  }
  // nr is even (10, 12, 14): one round is left before the last.
  EncRound<Nb>(s, t, rk[r], cols);
  EncLast<Nb>(t, out, rk[nr], cols);
}

template <int Nb>
void DecryptT(const uint32_t (*rk)[Rijndael::kMaxBlockWords], int nr, const uint8_t* in,
              uint8_t* out) {
  constexpr auto cols = std::make_index_sequence<Nb>();
  uint32_t s[Nb], t[Nb];
  Load(in, s, rk[0], cols);
  int r = 1;
  for (; r + 1 < nr; r += 2) {
    DecRound<Nb>(s, t, rk[r], cols);
    DecRound<Nb>(t, s, rk[r + 1], cols);
  }
  DecRound<Nb>(s, t, rk[r], cols);
  DecLast<Nb>(t, out, rk[nr], cols);
}

}  // namespace

bool FastPathAvailable() {
  return aesni::Supported();
}
void SetFastPathEnabled(bool enabled) {
  g_fastPathEnabled.store(enabled);
}
bool FastPathEnabled() {
  return g_fastPathEnabled.load();
}

void Rijndael::ExpandKey(const uint8_t* key, int keyLength, int blockSize) {
  // keyLength 24 and blockSize 16 give nk 6, nb 4, nr 12, and a schedule of 4 * 13 = 52 words.
  nk_ = keyLength / 4;
  nb_ = blockSize / 4;
  nr_ = (nk_ > nb_ ? nk_ : nb_) + 6;

  // The key expansion of the Rijndael proposal, for any block and key size.
  const int total = nb_ * (nr_ + 1);
  // Sized for the largest case, 8 words times 15 rounds = 120 words.
  uint32_t w[kMaxBlockWords * (kMaxRounds + 1)];
  for (int i = 0; i < nk_; ++i) w[i] = LoadBe(key + 4 * i);
  for (int i = nk_; i < total; ++i) {
    uint32_t temp = w[i - 1];
    // Every nk-th word is rotated, substituted and XORed with the next round constant (kRcon[0] at
    // i = nk). Keys longer than six words add a plain substitution at i % nk == 4.
    if (i % nk_ == 0) {
      temp = SubWord(RotWord(temp)) ^ (uint32_t{tables::kRcon[i / nk_ - 1]} << 24);
    } else if (nk_ > 6 && i % nk_ == 4) {
      temp = SubWord(temp);
    }
    w[i] = w[i - nk_] ^ temp;
  }

  // Both schedules are cleared whole, so a shorter key expanded after a longer one leaves no stale
  // rows or columns.
  for (int r = 0; r <= kMaxRounds; ++r) {
    for (int j = 0; j < kMaxBlockWords; ++j) enc_[r][j] = dec_[r][j] = 0;
  }
  for (int r = 0; r <= nr_; ++r) {
    for (int j = 0; j < nb_; ++j) enc_[r][j] = w[r * nb_ + j];
  }
  // The outer decryption keys are the encryption keys swapped as they are. The inner ones, taken
  // in reverse, get InvMixColumns so DecRound can add them after its lookups.
  for (int j = 0; j < nb_; ++j) {
    dec_[0][j] = enc_[nr_][j];
    dec_[nr_][j] = enc_[0][j];
  }
  for (int r = 1; r < nr_; ++r) {
    for (int j = 0; j < nb_; ++j) dec_[r][j] = InvMixColumn(enc_[nr_ - r][j]);
  }

  // Only 16-byte blocks take the instructions. Storing each word big-endian puts the key bytes in
  // the order of the state in memory.
  fastKeys_ = nb_ == 4 && aesni::Supported();
  if (fastKeys_) {
    for (int r = 0; r <= nr_; ++r) {
      for (int j = 0; j < 4; ++j) StoreBe(fastEnc_ + 16 * r + 4 * j, enc_[r][j]);
    }
    aesni::MakeDecryptionKeys(fastEnc_, nr_, fastDec_);
  }
}

bool Rijndael::UsesFastPath() const {
  return fastKeys_ && g_fastPathEnabled.load(std::memory_order_relaxed);
}

void Rijndael::EncryptPortable(const uint8_t* in, uint8_t* out) const {
  switch (nb_) {
    case 4:
      EncryptT<4>(enc_, nr_, in, out);
      break;
    case 6:
      EncryptT<6>(enc_, nr_, in, out);
      break;
    default:
      EncryptT<8>(enc_, nr_, in, out);
      break;
  }
}

void Rijndael::DecryptPortable(const uint8_t* in, uint8_t* out) const {
  switch (nb_) {
    case 4:
      DecryptT<4>(dec_, nr_, in, out);
      break;
    case 6:
      DecryptT<6>(dec_, nr_, in, out);
      break;
    default:
      DecryptT<8>(dec_, nr_, in, out);
      break;
  }
}

void Rijndael::EncryptBlock(const uint8_t* in, uint8_t* out) const {
  // A single block goes through the batch call, so the fast-path choice is made in one place.
  EncryptBlocks(in, out, 1);
}

void Rijndael::DecryptBlock(const uint8_t* in, uint8_t* out) const {
  DecryptBlocks(in, out, 1);
}

void Rijndael::EncryptBlocks(const uint8_t* in, uint8_t* out, std::size_t blocks) const {
  if (UsesFastPath()) {
    aesni::EncryptBlocks(fastEnc_, nr_, in, out, blocks);
    return;
  }
  // Bytes per block: 24 for nb_ 6, so block i starts at in + 24 * i.
  const int bs = nb_ * 4;
  for (std::size_t i = 0; i < blocks; ++i) EncryptPortable(in + i * bs, out + i * bs);
}

void Rijndael::DecryptBlocks(const uint8_t* in, uint8_t* out, std::size_t blocks) const {
  if (UsesFastPath()) {
    aesni::DecryptBlocks(fastDec_, nr_, in, out, blocks);
    return;
  }
  const int bs = nb_ * 4;
  for (std::size_t i = 0; i < blocks; ++i) DecryptPortable(in + i * bs, out + i * bs);
}

}  // namespace container
