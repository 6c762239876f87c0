// LZX, as used in cabinet folders: windows of 2^15 to 2^21 bytes, one 32 KB
// frame of output per data block, verbatim, aligned-offset and uncompressed
// blocks that may span frames, and the optional E8 call translation.
#pragma once

#include "archive/codec/bit_reader.h"
#include "archive/codec/block_decoder.h"
#include "archive/codec/huffman.h"

namespace archive::codec {

class LzxDecoder : public BlockDecoder {
 public:
  static constexpr int kMinWindowBits = 15;
  static constexpr int kMaxWindowBits = 21;
  static constexpr uint32_t kFrameSize = 32768;

  bool Init(Allocator& allocator, int window_bits);

  void Reset() override;
  bool Decode(const uint8_t* in, size_t in_size, uint8_t* out, size_t out_size) override;

 private:
  using Bits = MsbBitReader<16>;
  enum BlockType { kVerbatim = 1, kAligned = 2, kUncompressed = 3 };

  bool ReadBlockHeader(Bits& bits, const uint8_t*& raw);
  bool ReadLengths(Bits& bits, uint8_t* lengths, int first, int last);
  bool DecodeSymbols(Bits& bits, uint64_t target);
  bool CopyUncompressed(const uint8_t*& raw, const uint8_t* end, uint64_t target);
  void TranslateCalls(uint8_t* data, size_t size);

  Window window_;
  uint32_t windowSize_ = 0;
  int mainElements_ = 0;

  uint64_t produced_ = 0;  // bytes decoded since Reset, including overrun
  uint64_t emitted_ = 0;   // bytes handed out in frames since Reset
  uint32_t frames_ = 0;
  bool headerRead_ = false;
  uint32_t translationSize_ = 0;  // E8 translation file size; 0 = off

  int blockType_ = 0;
  uint32_t blockRemaining_ = 0;
  bool uncompressedOdd_ = false;
  bool blockPadPending_ = false;  // odd uncompressed block: one pad byte follows
  uint32_t r0_ = 1, r1_ = 1, r2_ = 1;

  uint8_t mainLengths_[656] = {};
  uint8_t lengthLengths_[249] = {};
  uint8_t alignedLengths_[8] = {};
  HuffmanTable main_;
  HuffmanTable length_;
  HuffmanTable aligned_;
};

}  // namespace archive::codec
