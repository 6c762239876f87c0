/*
 * Decodes one folder's LZX stream frame by frame, keeping all state between Decode calls until
 * Reset. produced_ counts bytes decoded into the circular window and emitted_ the bytes handed
 * out; the current block type and its remaining size, the three repeated offsets, and the tree
 * lengths, which later blocks update as deltas, all carry over. Decode reads the folder's
 * translation header once, then alternates between ReadBlockHeader whenever a block is used up,
 * and CopyUncompressed or DecodeSymbols, until produced_ reaches emitted_ + out_size. It then
 * copies the frame out of the window and undoes call translation.
 */
#include "archive/codec/lzx.h"

#include <cstring>

namespace archive::codec {
namespace {

// A match length is its coded value plus 2.
constexpr int kMinMatch = 2;
constexpr int kNumChars = 256;
// The low three bits of a match symbol; the value 7 means a length-tree footer is added.
constexpr int kPrimaryLengths = 7;
constexpr int kSecondaryLengths = 249;
// The pretree has 20 symbols, each with a 4-bit length.
constexpr int kPretreeSymbols = 20;

// Extra bits per position slot run 0,0,0,0,1,1,2,2,3,3 and so on up to 17. Each base is the
// previous base plus 1 << extra, so the bases begin 0,1,2,3,4,6,8,12,16.
struct PositionTables {
  uint8_t extra[51];
  uint32_t base[51];
  constexpr PositionTables() : extra(), base() {
    int j = 0;
    for (int i = 0; i < 51; i += 2) {
      extra[i] = static_cast<uint8_t>(j);
      if (i + 1 < 51) extra[i + 1] = static_cast<uint8_t>(j);
      if (i != 0 && j < 17) ++j;
    }
    base[0] = 0;
    for (int i = 0; i < 50; ++i) base[i + 1] = base[i] + (1u << extra[i]);
  }
};
constexpr PositionTables kPositions;

// Example: 15 window bits give 30 slots; 21 give 50, so the main tree has 256 + 50 * 8 = 656
// symbols.
int PositionSlots(int window_bits) {
  if (window_bits == 20) return 42;
  if (window_bits == 21) return 50;
  return window_bits * 2;
}

// Decodes one symbol; -1 when the stream holds no valid code.
inline int DecodeSymbol(MsbBitReader<16>& bits, const HuffmanTable& table) {
  // An empty tree decodes nothing, so a block that uses an unused tree fails.
  if (table.empty()) return -1;
  bits.Refill();
  int used = 0;
  int symbol = table.Decode(bits.Peek(16), used);
  // Bits are dropped only when a code matched.
  if (symbol >= 0) bits.Drop(used);
  return symbol;
}

}  // namespace

bool LzxDecoder::Init(Allocator& allocator, int window_bits) {
  if (window_bits < kMinWindowBits || window_bits > kMaxWindowBits) return false;
  // Example: 16 window bits give a 65536-byte window.
  windowSize_ = 1u << window_bits;
  mainElements_ = kNumChars + PositionSlots(window_bits) * 8;
  if (!window_.Allocate(allocator, windowSize_)) return false;
  Reset();
  return true;
}

void LzxDecoder::Reset() {
  produced_ = emitted_ = 0;
  frames_ = 0;
  headerRead_ = false;
  translationSize_ = 0;
  blockType_ = 0;
  blockRemaining_ = 0;
  blockPadPending_ = false;
  uncompressedOdd_ = false;
  // The repeated offsets start at 1.
  r0_ = r1_ = r2_ = 1;
  // Zeroed because each block codes its tree lengths as deltas from these values.
  std::memset(mainLengths_, 0, sizeof(mainLengths_));
  std::memset(lengthLengths_, 0, sizeof(lengthLengths_));
}

bool LzxDecoder::ReadLengths(Bits& bits, uint8_t* lengths, int first, int last) {
  uint8_t pre_lengths[kPretreeSymbols];
  // A fresh pretree is read for each call, so every range of lengths has its own.
  for (int i = 0; i < kPretreeSymbols; ++i) pre_lengths[i] = static_cast<uint8_t>(bits.Read(4));
  HuffmanTable pretree;
  if (!pretree.Build(pre_lengths, kPretreeSymbols, BitOrder::kMsbFirst, false)) return false;
  int i = first;
  while (i < last) {
    int symbol = DecodeSymbol(bits, pretree);
    if (symbol < 0 || bits.Overrun()) return false;
    if (symbol <= 16) {
      // Symbols 0 to 16 are deltas: the old length 3 with symbol 5 becomes (3 + 17 - 5) % 17 = 15.
      lengths[i] = static_cast<uint8_t>((lengths[i] + 17 - symbol) % 17);
      ++i;
      continue;
    }
    int run;
    uint8_t value = 0;
    // Symbol 17 writes 4 to 19 zeros and symbol 18 writes 20 to 51; symbol 19 writes 4 or 5 copies
    // of one delta-coded value, taken from a second pretree symbol applied to the current old
    // length.
    if (symbol == 17) {
      run = 4 + static_cast<int>(bits.Read(4));
    } else if (symbol == 18) {
      run = 20 + static_cast<int>(bits.Read(5));
    } else {
      run = 4 + static_cast<int>(bits.Read(1));
      int z = DecodeSymbol(bits, pretree);
      if (z < 0 || z > 16) return false;
      value = static_cast<uint8_t>((lengths[i] + 17 - z) % 17);
    }
    // A run that would pass the end of the range is rejected rather than cut short.
    if (run > last - i) return false;
    while (run-- > 0) lengths[i++] = value;
  }
  return !bits.Overrun();
}

bool LzxDecoder::ReadBlockHeader(Bits& bits, const uint8_t*& raw) {
  if (blockPadPending_) {
    // The pad byte after an odd uncompressed block; when that block ended
    // with the previous frame, it is the first byte of this one.
    if (raw == nullptr) raw = bits.RawPosition();
    if (raw >= bits.end()) return false;
    ++raw;
    blockPadPending_ = false;
  }
  // After raw bytes the bit reader restarts at the byte where they ended.
  if (raw != nullptr) {
    bits.RestartAt(raw);
    raw = nullptr;
  }
  uncompressedOdd_ = false;
  // 3 bits of block type, then a 24-bit size read as 16 and then 8 bits.
  blockType_ = static_cast<int>(bits.Read(3));
  uint32_t high = bits.Read(16);
  blockRemaining_ = (high << 8) | bits.Read(8);
  if (bits.Overrun()) return false;
  switch (blockType_) {
    case kAligned:
      // Aligned blocks add an 8-symbol tree of 3-bit lengths, then read the same trees as verbatim
      // blocks.
      for (auto& length : alignedLengths_) length = static_cast<uint8_t>(bits.Read(3));
      if (!aligned_.Build(alignedLengths_, 8, BitOrder::kMsbFirst, false)) return false;
      [[fallthrough]];
    case kVerbatim:
      // The literals and the match symbols are two ranges, each read with its own pretree.
      if (!ReadLengths(bits, mainLengths_, 0, kNumChars)) return false;
      if (!ReadLengths(bits, mainLengths_, kNumChars, mainElements_)) return false;
      // Every verbatim or aligned block needs its main tree, so an empty one is rejected here.
      if (!main_.Build(mainLengths_, mainElements_, BitOrder::kMsbFirst, false) || main_.empty()) {
        return false;
      }
      if (!ReadLengths(bits, lengthLengths_, 0, kSecondaryLengths)) return false;
      // An unused length tree may be empty; using it is then an error.
      return length_.Build(lengthLengths_, kSecondaryLengths, BitOrder::kMsbFirst, false);
    case kUncompressed: {
      // 1 to 16 bits of padding up to the next 16-bit boundary, then the
      // three repeated offsets and the raw bytes.
      bits.Refill();
      // Example: 53 buffered bits drop 5, leaving three whole 16-bit units; when already on a
      // boundary, a whole unit of 16 bits is dropped.
      int partial = bits.BufferedBits() % 16;
      bits.Drop(partial != 0 ? partial : 16);
      if (bits.Overrun()) return false;
      const uint8_t* p = bits.RawPosition();
      if (bits.end() - p < 12) return false;
      // Three little-endian 32-bit offsets replace r0, r1 and r2.
      r0_ = static_cast<uint32_t>(p[0] | (p[1] << 8) | (p[2] << 16)) |
            (static_cast<uint32_t>(p[3]) << 24);
      r1_ = static_cast<uint32_t>(p[4] | (p[5] << 8) | (p[6] << 16)) |
            (static_cast<uint32_t>(p[7]) << 24);
      r2_ = static_cast<uint32_t>(p[8] | (p[9] << 8) | (p[10] << 16)) |
            (static_cast<uint32_t>(p[11]) << 24);
      raw = p + 12;
      // Remembers the odd size so that the pad byte is skipped when the block ends.
      uncompressedOdd_ = (blockRemaining_ & 1) != 0;
      return true;
    }
    default:
      return false;
  }
}

bool LzxDecoder::CopyUncompressed(const uint8_t*& raw, const uint8_t* end, uint64_t target) {
  uint8_t* window = window_.data();
  while (produced_ < target && blockRemaining_ > 0) {
    uint32_t pos = static_cast<uint32_t>(produced_ % windowSize_);
    // Each step is capped by the frame target, the block's remainder and the room before the
    // window's end. Example: 40 bytes of room and 100 left in the block copy 40, then 60 from
    // position 0.
    uint64_t want = std::min<uint64_t>(target - produced_, blockRemaining_);
    want = std::min<uint64_t>(want, windowSize_ - pos);
    if (static_cast<uint64_t>(end - raw) < want) return false;
    std::memcpy(window + pos, raw, static_cast<size_t>(want));
    raw += want;
    produced_ += want;
    blockRemaining_ -= static_cast<uint32_t>(want);
  }
  // An odd-sized uncompressed block is followed by one pad byte.
  if (blockRemaining_ == 0 && uncompressedOdd_) blockPadPending_ = true;
  return true;
}

bool LzxDecoder::DecodeSymbols(Bits& bits, uint64_t target) {
  uint8_t* window = window_.data();
  const uint32_t mask = windowSize_ - 1;
  while (produced_ < target && blockRemaining_ > 0) {
    int symbol = DecodeSymbol(bits, main_);
    if (symbol < 0) return false;
    uint32_t pos = static_cast<uint32_t>(produced_) & mask;
    if (symbol < kNumChars) {
      window[pos] = static_cast<uint8_t>(symbol);
      ++produced_;
      --blockRemaining_;
      continue;
    }
    symbol -= kNumChars;
    // Example: main symbol 256 + 5 * 8 + 7 = 303 gives slot 5 and a length header of 7, so a
    // footer follows.
    uint32_t length = symbol & kPrimaryLengths;
    if (length == kPrimaryLengths) {
      int footer = DecodeSymbol(bits, length_);
      if (footer < 0) return false;
      length += static_cast<uint32_t>(footer);
    }
    length += kMinMatch;
    uint32_t slot = static_cast<uint32_t>(symbol) >> 3;
    uint32_t offset;
    // Slots 0 to 2 reuse r0, r1 and r2. Higher slots give base - 2 plus extra bits: slot 3 gives
    // offset 1, and slot 4 gives 2 or 3.
    if (slot > 2) {
      int extra = kPositions.extra[slot];
      offset = kPositions.base[slot] - 2;
      // In aligned blocks with 3 or more extra bits, the low 3 bits come from the aligned tree and
      // the rest from the stream.
      if (blockType_ == kAligned && extra >= 3) {
        if (extra > 3) offset += bits.Read(extra - 3) << 3;
        int aligned = DecodeSymbol(bits, aligned_);
        if (aligned < 0) return false;
        offset += static_cast<uint32_t>(aligned);
      } else if (extra > 0) {
        offset += bits.Read(extra);
      }
      // A new offset goes to the front, and the three act as a most-recent list.
      r2_ = r1_;
      r1_ = r0_;
      r0_ = offset;
    } else if (slot == 0) {
      offset = r0_;
    } else if (slot == 1) {
      // Using r1 or r2 swaps it with r0.
      offset = r1_;
      r1_ = r0_;
      r0_ = offset;
    } else {
      offset = r2_;
      r2_ = r0_;
      r0_ = offset;
    }
    if (bits.Overrun()) return false;
    // A match may run past the frame but not past its block, the window's
    // end, or back before the first byte of the folder.
    if (length > blockRemaining_ || pos + length > windowSize_) return false;
    if (offset == 0 || offset > windowSize_ || offset > produced_) return false;
    uint32_t from = (pos - offset) & mask;
    // Ranges that do not overlap are copied whole; overlapping ones go byte by byte so a pattern
    // repeats. Offset 1 with length 5 writes one byte five times.
    if (from + length <= pos || from >= pos + length) {
      if (from + length <= windowSize_) {
        std::memmove(window + pos, window + from, length);
      } else {
        for (uint32_t k = 0; k < length; ++k) window[pos + k] = window[(from + k) & mask];
      }
    } else {
      for (uint32_t k = 0; k < length; ++k) window[pos + k] = window[(from + k) & mask];
    }
    produced_ += length;
    blockRemaining_ -= length;
  }
  return !bits.Overrun();
}

bool LzxDecoder::Decode(const uint8_t* in, size_t in_size, uint8_t* out, size_t out_size) {
  if (out_size > kFrameSize || window_.data() == nullptr) return false;
  Bits bits(in, in_size);
  const uint8_t* raw = nullptr;  // set while the stream is inside raw bytes
  if (!headerRead_) {
    // Only the folder's first frame carries the flag bit and, when it is set, a 32-bit translation
    // size.
    if (bits.Read(1) != 0) {
      uint32_t high = bits.Read(16);
      translationSize_ = (high << 16) | bits.Read(16);
    }
    headerRead_ = true;
  }
  // target is a position in the whole folder, not in this frame.
  const uint64_t target = emitted_ + out_size;
  int headers = 0;
  while (produced_ < target) {
    if (blockRemaining_ == 0) {
      // Empty blocks consume input, so a run of them ends at the data's end.
      if (++headers > 4096 || !ReadBlockHeader(bits, raw)) return false;
      continue;
    }
    if (blockType_ == kUncompressed) {
      // A block continued from the previous frame goes on at this one's start.
      if (raw == nullptr) raw = bits.RawPosition();
      if (!CopyUncompressed(raw, bits.end(), target)) return false;
    } else {
      if (raw != nullptr) {
        bits.RestartAt(raw);
        raw = nullptr;
      }
      if (!DecodeSymbols(bits, target)) return false;
    }
  }

  // Hand out the frame; the window may hold more (a match that ran over).
  uint32_t start = static_cast<uint32_t>(emitted_ % windowSize_);
  uint32_t first = static_cast<uint32_t>(std::min<uint64_t>(out_size, windowSize_ - start));
  std::memcpy(out, window_.data() + start, first);
  std::memcpy(out + first, window_.data(), out_size - first);
  emitted_ = target;
  // Translation runs only when a size was given, for the first 32768 frames and only for frames
  // longer than 10 bytes.
  if (translationSize_ != 0 && frames_ < 32768 && out_size > 10) TranslateCalls(out, out_size);
  ++frames_;
  return true;
}

void LzxDecoder::TranslateCalls(uint8_t* data, size_t size) {
  // Undo the encoder's E8 translation: absolute call targets back to relative.
  const int32_t file_size = static_cast<int32_t>(translationSize_);
  // position is the folder offset of data[0], kept below 2^31.
  int32_t position = static_cast<int32_t>((emitted_ - size) & 0x7FFFFFFF);
  size_t i = 0;
  while (i < size - 10) {
    if (data[i] != 0xE8) {
      ++i;
      ++position;
      continue;
    }
    uint8_t* p = data + i + 1;
    int32_t absolute = static_cast<int32_t>(
        static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
        (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24));
    // Only targets in [-position, file_size) are changed. At position 100, 500 becomes 400; with a
    // file size of 1000, -50 becomes 950.
    if (absolute >= -position && absolute < file_size) {
      int32_t relative = absolute >= 0 ? absolute - position : absolute + file_size;
      uint32_t r = static_cast<uint32_t>(relative);
      p[0] = static_cast<uint8_t>(r);
      p[1] = static_cast<uint8_t>(r >> 8);
      p[2] = static_cast<uint8_t>(r >> 16);
      p[3] = static_cast<uint8_t>(r >> 24);
    }
    // The E8 byte and its four operand bytes are skipped whether or not they changed.
    i += 5;
    position += 5;
  }
}

}  // namespace archive::codec
