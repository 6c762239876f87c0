#include "archive/codec/bit_reader.h"

#include <cstring>

namespace archive::codec {

bool LsbBitReader::ReadBytes(uint8_t* out, size_t n) {
  // Only called on a byte boundary: give back the buffered whole bytes first.
  while (n > 0 && bits_ >= 8) {
    if (static_cast<size_t>(bits_ / 8) <= padding_) return false;  // only padding left
    *out++ = static_cast<uint8_t>(buffer_ & 0xFF);
    Drop(8);
    --n;
  }
  if (n == 0) return true;
  if (static_cast<size_t>(end_ - p_) < n) return false;
  std::memcpy(out, p_, n);
  p_ += n;
  return true;
}

}  // namespace archive::codec
