// Bit readers over one data block. Past the end they supply zero bits and
// count them, so a decoder can tell a stream that ran short from one that
// fitted, without ever reading outside the block.
#pragma once

#include <cstddef>
#include <cstdint>

namespace archive::codec {

// Bits taken from the least significant end of each byte (deflate).
class LsbBitReader {
 public:
  LsbBitReader(const uint8_t* data, size_t size) : p_(data), end_(data + size) {}

  // Makes at least 57 bits available.
  void Refill() {
    while (bits_ <= 56) {
      uint64_t byte = 0;
      if (p_ < end_) {
        byte = *p_++;
      } else {
        ++padding_;
      }
      buffer_ |= byte << bits_;
      bits_ += 8;
    }
  }
  uint32_t Peek(int n) const { return static_cast<uint32_t>(buffer_ & ((1ull << n) - 1)); }
  void Drop(int n) {
    buffer_ >>= n;
    bits_ -= n;
  }
  uint32_t Read(int n) {
    Refill();
    uint32_t v = Peek(n);
    Drop(n);
    return v;
  }
  // True once a bit beyond the block was consumed.
  bool Overrun() const { return padding_ * 8 > static_cast<size_t>(bits_); }
  void AlignToByte() { Drop(bits_ % 8); }
  // Hands out whole bytes, first those already buffered, then from the block.
  bool ReadBytes(uint8_t* out, size_t n);

 private:
  const uint8_t* p_;
  const uint8_t* end_;
  uint64_t buffer_ = 0;
  int bits_ = 0;
  size_t padding_ = 0;
};

// Bits taken from the most significant end of each input unit: 16-bit
// little-endian words (LZX) or single bytes (Quantum).
template <int kUnitBits>
class MsbBitReader {
 public:
  MsbBitReader(const uint8_t* data, size_t size) : p_(data), end_(data + size) {}

  // Makes at least 49 bits available.
  void Refill() {
    while (bits_ <= 64 - kUnitBits) {
      uint64_t unit = 0;
      if (end_ - p_ >= kUnitBits / 8) {
        unit = kUnitBits == 16 ? static_cast<uint64_t>(p_[0] | (p_[1] << 8)) : p_[0];
        p_ += kUnitBits / 8;
      } else {
        padding_ += kUnitBits / 8;
        p_ = end_;
      }
      buffer_ |= unit << (64 - kUnitBits - bits_);
      bits_ += kUnitBits;
    }
  }
  uint32_t Peek(int n) const { return n == 0 ? 0 : static_cast<uint32_t>(buffer_ >> (64 - n)); }
  void Drop(int n) {
    buffer_ <<= n;
    bits_ -= n;
  }
  uint32_t Read(int n) {
    Refill();
    uint32_t v = Peek(n);
    Drop(n);
    return v;
  }
  bool Overrun() const { return padding_ * 8 > static_cast<size_t>(bits_); }
  // How many bits beyond the block were consumed.
  size_t OverrunBits() const { return Overrun() ? padding_ * 8 - static_cast<size_t>(bits_) : 0; }
  int BufferedBits() const { return bits_; }

  // Byte position in the block of the first unconsumed bit when the stream
  // sits on a unit boundary; switches to raw byte access from there.
  const uint8_t* RawPosition() const { return p_ - (bits_ / 8 - padding_); }
  void RestartAt(const uint8_t* position) {
    p_ = position;
    buffer_ = 0;
    bits_ = 0;
    padding_ = 0;
  }
  const uint8_t* end() const { return end_; }

 private:
  const uint8_t* p_;
  const uint8_t* end_;
  uint64_t buffer_ = 0;
  int bits_ = 0;
  size_t padding_ = 0;
};

}  // namespace archive::codec
