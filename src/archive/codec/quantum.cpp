/*
 * Decodes Quantum frames with an adaptive arithmetic coder. Each Decode call starts a fresh Coder
 * from the frame's first 16 bits, while the window ring, produced_ and the frequency models carry
 * on until Reset. A selector symbol picks either a literal model or one of three match forms;
 * match positions and lengths come from further models plus raw extra bits. DecodeSymbol narrows
 * the coder interval, raises the chosen symbol's frequency and calls UpdateModel once totals grow
 * large. Decoded bytes land in the ring and are copied out, in two pieces when the frame wraps.
 */
#include "archive/codec/quantum.h"

#include <cstring>

namespace archive::codec {
namespace {

// Match offset slots: the offset is the base plus the slot's extra raw bits plus one.
constexpr uint32_t kPositionBase[42] = {
    0,     1,      2,      3,      4,      6,      8,      12,      16,     24,    32,
    48,    64,     96,     128,    192,    256,    384,    512,     768,    1024,  1536,
    2048,  3072,   4096,   6144,   8192,   12288,  16384,  24576,   32768,  49152, 65536,
    98304, 131072, 196608, 262144, 393216, 524288, 786432, 1048576, 1572864};
constexpr uint8_t kPositionExtra[42] = {0,  0,  0,  0,  1,  1,  2,  2,  3,  3,  4,  4,  5,  5,
                                        6,  6,  7,  7,  8,  8,  9,  9,  10, 10, 11, 11, 12, 12,
                                        13, 13, 14, 14, 15, 15, 16, 16, 17, 17, 18, 18, 19, 19};
// Long match length slots for selector 6: the length is the base plus the extra bits plus 5, so it
// runs from 5 to 259.
constexpr uint8_t kLengthBase[27] = {0,  1,  2,  3,  4,  5,  6,  8,   10,  12,  14,  18,  22, 26,
                                     30, 38, 46, 54, 62, 78, 94, 110, 126, 158, 190, 222, 254};
constexpr uint8_t kLengthExtra[27] = {0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2,
                                      3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};

}  // namespace

bool QuantumDecoder::Init(Allocator& allocator, int window_bits) {
  if (window_bits < kMinWindowBits || window_bits > kMaxWindowBits) return false;
  windowBits_ = window_bits;
  // Frames are 32 KB whatever the window, so the ring holds at least one.
  windowSize_ = std::max<uint32_t>(1u << window_bits, kFrameSize);
  if (!window_.Allocate(allocator, windowSize_)) return false;
  Reset();
  return true;
}

void QuantumDecoder::InitModel(Model& model, Symbol* storage, int first, int entries) {
  model.shiftsLeft = 4;
  model.entries = entries;
  model.symbols = storage;
  // Fills entries + 1 symbols with cumulative counts falling from entries to 0, so each symbol
  // starts with frequency one and s[0] holds the total.
  for (int i = 0; i <= entries; ++i) {
    storage[i].symbol = static_cast<uint16_t>(first + i);
    storage[i].cumulative = static_cast<uint16_t>(entries - i);
  }
}

void QuantumDecoder::Reset() {
  produced_ = 0;
  // Each window bit adds two position slots; the length-3 and length-4 models use at most 24 and
  // 36 of them.
  int slots = windowBits_ * 2;
  for (int i = 0; i < 4; ++i) InitModel(literals_[i], literalSymbols_[i], i * 64, 64);
  InitModel(position3_, position3Symbols_, 0, std::min(slots, 24));
  InitModel(position4_, position4Symbols_, 0, std::min(slots, 36));
  InitModel(positionLong_, positionLongSymbols_, 0, slots);
  InitModel(lengthLong_, lengthLongSymbols_, 0, 27);
  InitModel(selector_, selectorSymbols_, 0, 7);
}

void QuantumDecoder::UpdateModel(Model& model) {
  Symbol* s = model.symbols;
  // Most updates halve the cumulative counts, bumping any count that would no longer exceed the
  // next one, so every symbol keeps a nonzero frequency.
  if (--model.shiftsLeft > 0) {
    for (int i = model.entries - 1; i >= 0; --i) {
      s[i].cumulative >>= 1;
      if (s[i].cumulative <= s[i + 1].cumulative) s[i].cumulative = s[i + 1].cumulative + 1;
    }
    return;
  }
  // Every 50th time: rebuild from frequencies, most frequent first.
  model.shiftsLeft = 50;
  // Turns the cumulative counts into frequencies halved and rounded up, sorts them from high to
  // low, then rebuilds the running sums from the end.
  for (int i = 0; i < model.entries; ++i) {
    s[i].cumulative = static_cast<uint16_t>(((s[i].cumulative - s[i + 1].cumulative) + 1) >> 1);
  }
  for (int i = 0; i < model.entries - 1; ++i) {
    for (int j = i + 1; j < model.entries; ++j) {
      if (s[i].cumulative < s[j].cumulative) std::swap(s[i], s[j]);
    }
  }
  for (int i = model.entries - 1; i >= 0; --i) {
    s[i].cumulative = static_cast<uint16_t>(s[i].cumulative + s[i + 1].cumulative);
  }
}

int QuantumDecoder::DecodeSymbol(Model& model, Coder& c, Bits& bits) {
  Symbol* s = model.symbols;
  uint32_t range = ((c.high - c.low) & 0xFFFFu) + 1;
  uint32_t total = s[0].cumulative;
  if (total == 0) return -1;
  // Scales the code's place in [low, high] to a cumulative count. Example: low 0, high 0xFFFF,
  // code 0x8000 and initial counts 7, 6, ..., 0 give target 3, so the search stops at i 4 and
  // returns the symbol of s[3].
  uint32_t target = ((static_cast<uint32_t>(c.code - c.low + 1) * total - 1) / range) & 0xFFFFu;
  int i = 1;
  while (i < model.entries && s[i].cumulative > target) ++i;
  int symbol = s[i - 1].symbol;

  range = static_cast<uint32_t>(c.high - c.low) + 1;
  // The interval shrinks to the chosen symbol's share; in that example, high becomes 37448 and low
  // becomes 28086.
  c.high = static_cast<uint16_t>(c.low + (s[i - 1].cumulative * range) / total - 1);
  c.low = static_cast<uint16_t>(c.low + (s[i].cumulative * range) / total);
  // Adding 8 to s[0..i-1] raises only the decoded symbol's frequency, by 8, and the total with it.
  while (i > 0) {
    --i;
    s[i].cumulative = static_cast<uint16_t>(s[i].cumulative + 8);
  }
  // Rescaling once the total passes 3800 keeps it bounded, so cumulative times range stays well
  // inside 32 bits.
  if (s[0].cumulative > 3800) UpdateModel(model);

  for (;;) {
    // While low and high share their top bit, that bit is settled: shift it out and pull in one
    // input bit.
    if ((c.low & 0x8000) != (c.high & 0x8000)) {
      if ((c.low & 0x4000) && !(c.high & 0x4000)) {
        // Underflow: the interval straddles the middle.
        c.code ^= 0x4000;
        c.low &= 0x3FFF;
        c.high |= 0x4000;
      } else {
        break;
      }
    }
    c.low = static_cast<uint16_t>(c.low << 1);
    c.high = static_cast<uint16_t>((c.high << 1) | 1);
    c.code = static_cast<uint16_t>((c.code << 1) | bits.Read(1));
  }
  return symbol;
}

bool QuantumDecoder::Decode(const uint8_t* in, size_t in_size, uint8_t* out, size_t out_size) {
  if (out_size > kFrameSize || window_.data() == nullptr) return false;
  Bits bits(in, in_size);
  // The coder restarts each frame with the full interval and the first 16 input bits as its code.
  Coder coder{0xFFFF, 0, static_cast<uint16_t>(bits.Read(16))};
  uint8_t* window = window_.data();
  const uint64_t start = produced_;
  const uint64_t target = produced_ + out_size;
  while (produced_ < target) {
    uint32_t pos = static_cast<uint32_t>(produced_ % windowSize_);
    int selector = DecodeSymbol(selector_, coder, bits);
    if (selector < 0) return false;
    // Selectors 0 to 3 choose one of four literal models, each covering 64 byte values starting at
    // selector times 64.
    if (selector < 4) {
      int literal = DecodeSymbol(literals_[selector], coder, bits);
      if (literal < 0) return false;
      window[pos] = static_cast<uint8_t>(literal);
      ++produced_;
    } else {
      uint32_t length;
      int slot;
      if (selector == 4) {
        slot = DecodeSymbol(position3_, coder, bits);
        length = 3;
      } else if (selector == 5) {
        slot = DecodeSymbol(position4_, coder, bits);
        length = 4;
      } else {
        int length_slot = DecodeSymbol(lengthLong_, coder, bits);
        if (length_slot < 0 || length_slot >= 27) return false;
        length = kLengthBase[length_slot] + bits.Read(kLengthExtra[length_slot]) + 5;
        slot = DecodeSymbol(positionLong_, coder, bits);
      }
      if (slot < 0 || slot >= 42) return false;
      uint32_t offset = kPositionBase[slot] + bits.Read(kPositionExtra[slot]) + 1;
      // Matches stay inside the frame and the window, and refer only to
      // bytes already decoded in this folder.
      if (length > target - produced_ || pos + length > windowSize_) return false;
      if (offset > produced_ || offset > (1u << windowBits_)) return false;
      // The source may wrap around the ring, but the destination never does. Copying byte by byte
      // lets a match overlap its own output.
      uint32_t from = static_cast<uint32_t>((pos + windowSize_ - offset) % windowSize_);
      for (uint32_t k = 0; k < length; ++k) {
        window[pos + k] = window[from];
        if (++from == windowSize_) from = 0;
      }
      produced_ += length;
    }
    // The coder reads up to 16 bits ahead of the data it decodes; the
    // encoder may leave those out at the end of a frame.
    if (bits.OverrunBits() > 32) return false;
  }
  // The frame may wrap the ring. For example, a 32768-byte ring and start 40000 give first_pos
  // 7232, so at most 25536 bytes come from the ring's end and the rest from its start.
  uint32_t first_pos = static_cast<uint32_t>(start % windowSize_);
  uint32_t first = static_cast<uint32_t>(std::min<uint64_t>(out_size, windowSize_ - first_pos));
  std::memcpy(out, window + first_pos, first);
  std::memcpy(out + first, window, out_size - first);
  return true;
}

}  // namespace archive::codec
