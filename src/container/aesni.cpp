/*
 * Runs AES blocks through the x86 AES instructions when built with GCC or Clang for x86. Other
 * builds get a Supported that answers false and stubs that abort. Supported checks CPUID once and
 * keeps the answer; the other functions are meant to run only after it said true.
 * MakeDecryptionKeys turns an encryption schedule into the one DecryptBlocks takes, and both block
 * functions share one template that differs only in its round instructions.
 */
#include "container/aesni.h"

#include <cstdlib>

#if (defined(__x86_64__) || defined(__i386__)) && (defined(__GNUC__) || defined(__clang__))
#define QN_HAVE_AESNI 1
#include <cpuid.h>
#include <immintrin.h>
#include <wmmintrin.h>
#else
#define QN_HAVE_AESNI 0
#endif

#if QN_HAVE_AESNI
#if defined(__i386__)
// 32-bit Windows only promises a 4-byte aligned stack; realign on entry so
// spilled vector registers stay aligned.
#define QN_AESNI_FN __attribute__((target("aes,sse4.1"), force_align_arg_pointer))
#else
// The target attribute lets these functions use AES and SSE4.1 without building the whole program
// for them, which is why they must not run before Supported() is true.
#define QN_AESNI_FN __attribute__((target("aes,sse4.1")))
#endif
#endif

namespace container::aesni {

#if QN_HAVE_AESNI

namespace {

bool Detect() {
  unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
  // __get_cpuid answers false when leaf 1 is not available; then neither feature is assumed.
  if (!__get_cpuid(1, &eax, &ebx, &ecx, &edx)) return false;
  // Leaf 1 reports AES in bit 25 and SSE4.1 in bit 19 of ECX.
  const unsigned kAes = 1u << 25, kSse41 = 1u << 19;
  return (ecx & kAes) != 0 && (ecx & kSse41) != 0;
}

}  // namespace

bool Supported() {
  // A function-local static: detection runs once, on the first call, and C++ makes that
  // initialisation thread-safe.
  static const bool supported = Detect();
  return supported;
}

QN_AESNI_FN void MakeDecryptionKeys(const uint8_t* encKeys, int rounds, uint8_t* decKeys) {
  auto* out = reinterpret_cast<__m128i*>(decKeys);
  auto* in = reinterpret_cast<const __m128i*>(encKeys);
  // With rounds 10: out[0] = in[10], out[1..9] = aesimc(in[9..1]), out[10] = in[0]. The loads and
  // stores are unaligned, so neither buffer needs 16-byte alignment.
  _mm_storeu_si128(out, _mm_loadu_si128(in + rounds));
  for (int r = 1; r < rounds; ++r) {
    _mm_storeu_si128(out + r, _mm_aesimc_si128(_mm_loadu_si128(in + rounds - r)));
  }
  _mm_storeu_si128(out + rounds, _mm_loadu_si128(in));
}

namespace {

// Eight blocks in flight hide the latency of the round instruction; the
// rest go one by one. Encrypt and Decrypt differ only in the instructions.
template <bool kDecrypt>
QN_AESNI_FN inline __m128i Round(__m128i b, __m128i k) {
  return kDecrypt ? _mm_aesdec_si128(b, k) : _mm_aesenc_si128(b, k);
}

template <bool kDecrypt>
QN_AESNI_FN inline __m128i LastRound(__m128i b, __m128i k) {
  return kDecrypt ? _mm_aesdeclast_si128(b, k) : _mm_aesenclast_si128(b, k);
}

template <bool kDecrypt>
QN_AESNI_FN void Blocks(const uint8_t* keys, int rounds, const uint8_t* in, uint8_t* out,
                        std::size_t blocks) {
  const auto* k = reinterpret_cast<const __m128i*>(keys);
  const auto* src = reinterpret_cast<const __m128i*>(in);
  auto* dst = reinterpret_cast<__m128i*>(out);
  // The first and last round keys stay in registers, and the inner ones are loaded each round.
  // Decryption uses the same order because decKeys is already reversed.
  const __m128i k0 = _mm_loadu_si128(k);
  const __m128i kLast = _mm_loadu_si128(k + rounds);
  // With 19 blocks: two passes of eight, then three single blocks; with zero blocks, neither loop
  // runs.
  while (blocks >= 8) {
    __m128i b0 = _mm_xor_si128(_mm_loadu_si128(src + 0), k0);
    __m128i b1 = _mm_xor_si128(_mm_loadu_si128(src + 1), k0);
    __m128i b2 = _mm_xor_si128(_mm_loadu_si128(src + 2), k0);
    __m128i b3 = _mm_xor_si128(_mm_loadu_si128(src + 3), k0);
    __m128i b4 = _mm_xor_si128(_mm_loadu_si128(src + 4), k0);
    __m128i b5 = _mm_xor_si128(_mm_loadu_si128(src + 5), k0);
    __m128i b6 = _mm_xor_si128(_mm_loadu_si128(src + 6), k0);
    __m128i b7 = _mm_xor_si128(_mm_loadu_si128(src + 7), k0);
    for (int r = 1; r < rounds; ++r) {
      const __m128i kr = _mm_loadu_si128(k + r);
      b0 = Round<kDecrypt>(b0, kr);
      b1 = Round<kDecrypt>(b1, kr);
      b2 = Round<kDecrypt>(b2, kr);
      b3 = Round<kDecrypt>(b3, kr);
      b4 = Round<kDecrypt>(b4, kr);
      b5 = Round<kDecrypt>(b5, kr);
      b6 = Round<kDecrypt>(b6, kr);
      b7 = Round<kDecrypt>(b7, kr);
    }
    // All eight inputs were loaded before any store, so in and out may be the same buffer.
    _mm_storeu_si128(dst + 0, LastRound<kDecrypt>(b0, kLast));
    _mm_storeu_si128(dst + 1, LastRound<kDecrypt>(b1, kLast));
    _mm_storeu_si128(dst + 2, LastRound<kDecrypt>(b2, kLast));
    _mm_storeu_si128(dst + 3, LastRound<kDecrypt>(b3, kLast));
    _mm_storeu_si128(dst + 4, LastRound<kDecrypt>(b4, kLast));
    _mm_storeu_si128(dst + 5, LastRound<kDecrypt>(b5, kLast));
    _mm_storeu_si128(dst + 6, LastRound<kDecrypt>(b6, kLast));
    _mm_storeu_si128(dst + 7, LastRound<kDecrypt>(b7, kLast));
    src += 8;
    dst += 8;
    blocks -= 8;
  }
  while (blocks > 0) {
    __m128i b = _mm_xor_si128(_mm_loadu_si128(src), k0);
    for (int r = 1; r < rounds; ++r) b = Round<kDecrypt>(b, _mm_loadu_si128(k + r));
    _mm_storeu_si128(dst, LastRound<kDecrypt>(b, kLast));
    ++src;
    ++dst;
    --blocks;
  }
}

}  // namespace

void EncryptBlocks(const uint8_t* keys, int rounds, const uint8_t* in, uint8_t* out,
                   std::size_t blocks) {
  Blocks<false>(keys, rounds, in, out, blocks);
}

void DecryptBlocks(const uint8_t* keys, int rounds, const uint8_t* in, uint8_t* out,
                   std::size_t blocks) {
  Blocks<true>(keys, rounds, in, out, blocks);
}

#else  // no AES instructions in this build

bool Supported() {
  return false;
}
void MakeDecryptionKeys(const uint8_t*, int, uint8_t*) {
  // Reached only if a caller ignores Supported(), which is false in this build.
  std::abort();
}
void EncryptBlocks(const uint8_t*, int, const uint8_t*, uint8_t*, std::size_t) {
  std::abort();
}
void DecryptBlocks(const uint8_t*, int, const uint8_t*, uint8_t*, std::size_t) {
  std::abort();
}

#endif

}  // namespace container::aesni
