// MSZIP: every data block is "CK" followed by a complete deflate stream; the
// last 32 KB of output stay the dictionary of the next block.
#pragma once

#include "archive/codec/bit_reader.h"
#include "archive/codec/block_decoder.h"
#include "archive/codec/huffman.h"

namespace archive::codec {

class MszipDecoder : public BlockDecoder {
 public:
  static constexpr uint32_t kHistory = 32768;

  // Needs the history and output buffer (64 KB).
  bool Init(Allocator& allocator) { return window_.Allocate(allocator, 2 * kHistory); }

  void Reset() override { history_ = 0; }
  bool Decode(const uint8_t* in, size_t in_size, uint8_t* out, size_t out_size) override;

 private:
  bool StoredBlock(LsbBitReader& bits);
  bool DynamicTables(LsbBitReader& bits);
  bool FixedTables();
  bool CodedBlock(LsbBitReader& bits);

  Window window_;          // [0, kHistory): previous output, then this block's output
  uint32_t history_ = 0;   // valid history bytes just before kHistory
  uint32_t produced_ = 0;  // output of the current block so far
  HuffmanTable literals_;
  HuffmanTable distances_;
};

}  // namespace archive::codec
