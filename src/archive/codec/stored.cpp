/*
 * Copies a stored block's input straight to the output; unequal input and output sizes fail.
 */
#include "archive/codec/stored.h"

#include <cstring>

namespace archive::codec {

bool StoredDecoder::Decode(const uint8_t* in, size_t in_size, uint8_t* out, size_t out_size) {
  if (in_size != out_size) return false;
  if (out_size > 0) std::memcpy(out, in, out_size);
  return true;
}

}  // namespace archive::codec
