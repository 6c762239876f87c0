// Folders stored without compression: each block's data is its output.
#pragma once

#include "archive/codec/block_decoder.h"

namespace archive::codec {

class StoredDecoder : public BlockDecoder {
 public:
  void Reset() override {}
  bool Decode(const uint8_t* in, size_t in_size, uint8_t* out, size_t out_size) override;
};

}  // namespace archive::codec
