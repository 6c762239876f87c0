/*
 * Builds canonical prefix-code tables from per-symbol code lengths and decodes with them. Build
 * counts codes per length, rejects over-subscribed code spaces, sorts symbols by length then
 * value, and fills the direct table for codes of up to kFastBits bits. DecodeSlow handles longer
 * codes by walking the lengths canonically over the same counts and sorted symbols.
 */
#include "archive/codec/huffman.h"

namespace archive::codec {

bool HuffmanTable::Build(const uint8_t* lengths, int count, BitOrder order, bool allow_incomplete) {
  order_ = order;
  symbolCount_ = 0;
  // On every failing path below symbolCount_ is still 0, so a failed table reports empty().
  fast_.fill(0);
  count_.fill(0);
  if (count < 0 || count > kMaxSymbols) return false;
  for (int s = 0; s < count; ++s) {
    if (lengths[s] > kMaxBits) return false;
    count_[lengths[s]]++;
  }
  // Length 0 marks an unused symbol and takes no code space.
  count_[0] = 0;
  int left = 1;
  for (int len = 1; len <= kMaxBits; ++len) {
    // left is the count of unused codes of this length. Lengths {1,2,2} give 1, then 0, so the
    // code is complete; {1,1,1} give -1 and fail.
    left = (left << 1) - count_[len];
    if (left < 0) return false;
  }
  std::array<uint16_t, kMaxBits + 2> offset{};
  // offset[len] is where symbols of length len start in sorted_.
  for (int len = 1; len <= kMaxBits; ++len) offset[len + 1] = offset[len] + count_[len];
  for (int s = 0; s < count; ++s) {
    if (lengths[s] != 0) sorted_[offset[lengths[s]]++] = static_cast<uint16_t>(s);
  }
  symbolCount_ = offset[kMaxBits + 1] - 0;
  symbolCount_ = 0;
  for (int len = 1; len <= kMaxBits; ++len) symbolCount_ += count_[len];
  if (symbolCount_ == 0) return true;
  // All-zero lengths have already returned true as an empty table; a partly used code space is
  // accepted only when the caller allows it.
  if (left > 0 && !allow_incomplete) {
    symbolCount_ = 0;
    return false;
  }

  // Direct entries for the short codes, in canonical order.
  uint32_t code = 0;
  int index = 0;
  for (int len = 1; len <= kFastBits; ++len) {
    for (int i = 0; i < count_[len]; ++i, ++index, ++code) {
      // The length is at least 1, so an entry is never 0, the marker for a longer code; symbol 719
      // shifted by 5 still fits in 16 bits.
      uint16_t entry = static_cast<uint16_t>((sorted_[index] << 5) | len);
      if (order == BitOrder::kMsbFirst) {
        // MSB first: the code fills the top len bits of the 10-bit index. Length 3, code 101,
        // gives first = 640 and fills entries 640 to 767.
        uint32_t first = code << (kFastBits - len);
        for (uint32_t k = 0; k < (1u << (kFastBits - len)); ++k) fast_[first + k] = entry;
      } else {
        // LSB first: the bit-reversed code sits in the low len bits, and every index with those
        // low bits gets the entry, stepping by 1 << len.
        uint32_t reversed = 0;
        for (int b = 0; b < len; ++b) reversed |= ((code >> b) & 1u) << (len - 1 - b);
        for (uint32_t k = reversed; k < (1u << kFastBits); k += 1u << len) fast_[k] = entry;
      }
    }
    // Canonical order: the first code of the next length is the running code shifted left once.
    code <<= 1;
  }
  return true;
}

// Builds the code bit by bit and compares it with the first code of each length; index counts the
// symbols of all shorter lengths, so index + code - first is the matched symbol's place in
// sorted_.
int HuffmanTable::DecodeSlow(uint32_t peek16, int& length) const {
  int code = 0;
  int first = 0;
  int index = 0;
  for (int len = 1; len <= kMaxBits; ++len) {
    int bit =
        order_ == BitOrder::kLsbFirst ? (peek16 >> (len - 1)) & 1 : (peek16 >> (16 - len)) & 1;
    code |= bit;
    int n = count_[len];
    if (code < first + n) {
      length = len;
      return sorted_[index + code - first];
    }
    index += n;
    // The first code of the next length comes from this length's first code plus its count,
    // shifted.
    first = (first + n) << 1;
    code <<= 1;
  }
  return -1;
}

}  // namespace archive::codec
