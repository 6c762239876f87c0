// Canonical prefix-code tables shared by the MSZIP and LZX decoders. Codes are
// looked up from the next 16 stream bits: a direct table answers codes of up
// to kFastBits bits, longer ones are walked length by length.
#pragma once

#include <array>
#include <cstdint>

namespace archive::codec {

enum class BitOrder {
  kLsbFirst,  // first stream bit is bit 0 of the peeked value (deflate)
  kMsbFirst,  // first stream bit is bit 15 of the peeked value (LZX)
};

class HuffmanTable {
 public:
  static constexpr int kFastBits = 10;
  static constexpr int kMaxBits = 16;
  static constexpr int kMaxSymbols = 720;

  // Builds the code from per-symbol lengths (0 = unused). Fails when the
  // lengths over-subscribe the code space, or leave part of it unused and
  // allow_incomplete is false. All-zero lengths build an empty table that
  // decodes nothing.
  bool Build(const uint8_t* lengths, int count, BitOrder order, bool allow_incomplete);

  bool empty() const { return symbolCount_ == 0; }

  // Returns the symbol and its code length, or -1 when no code matches.
  int Decode(uint32_t peek16, int& length) const {
    uint32_t index = order_ == BitOrder::kLsbFirst ? (peek16 & ((1u << kFastBits) - 1))
                                                   : (peek16 >> (16 - kFastBits)) & 0x3FF;
    uint16_t entry = fast_[index];
    if (entry != 0) {
      length = entry & 31;
      return entry >> 5;
    }
    return DecodeSlow(peek16, length);
  }

 private:
  int DecodeSlow(uint32_t peek16, int& length) const;

  BitOrder order_ = BitOrder::kLsbFirst;
  int symbolCount_ = 0;
  std::array<uint16_t, 1 << kFastBits> fast_{};  // symbol << 5 | length; 0 = longer code
  std::array<uint16_t, kMaxBits + 1> count_{};
  std::array<uint16_t, kMaxSymbols> sorted_{};  // symbols by (length, value)
};

}  // namespace archive::codec
