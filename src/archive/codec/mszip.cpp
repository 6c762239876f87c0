/*
 * Decodes one MSZIP data block per Decode call. It checks the "CK" signature, then reads deflate
 * blocks (stored, fixed or dynamic Huffman) until the final-block bit, writing into the upper half
 * of a 64 KB window. The lower half keeps up to 32 KB of earlier output, so matches can reach back
 * across Decode calls. StoredBlock and CodedBlock append at produced_, and FixedTables or
 * DynamicTables rebuild literals_ and distances_ before each coded block. When the stream ends,
 * its output must fill out_size exactly; it is then copied out and slid down into the history
 * half.
 */
#include "archive/codec/mszip.h"

#include <cstring>

namespace archive::codec {
namespace {

// Deflate length codes 257 to 285: a match length is the base plus that many extra bits, read
// least significant bit first.
constexpr uint16_t kLengthBase[29] = {3,  4,  5,  6,   7,   8,   9,   10,  11, 13,
                                      15, 17, 19, 23,  27,  31,  35,  43,  51, 59,
                                      67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr uint8_t kLengthExtra[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                      2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
// Deflate distance codes 0 to 29 give match distances the same way.
constexpr uint16_t kDistanceBase[30] = {
    1,   2,   3,   4,   5,   7,    9,    13,   17,   25,   33,   49,   65,    97,    129,
    193, 257, 385, 513, 769, 1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr uint8_t kDistanceExtra[30] = {0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                                        6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};
// The order in which the code-length alphabet's 3-bit lengths are stored.
constexpr uint8_t kCodeLengthOrder[19] = {16, 17, 18, 0, 8,  7, 9,  6, 10, 5,
                                          11, 4,  12, 3, 13, 2, 14, 1, 15};

}  // namespace

bool MszipDecoder::Decode(const uint8_t* in, size_t in_size, uint8_t* out, size_t out_size) {
  if (out_size > kHistory || in_size < 2 || in[0] != 'C' || in[1] != 'K') return false;
  LsbBitReader bits(in + 2, in_size - 2);
  produced_ = 0;
  bool last = false;
  while (!last) {
    last = bits.Read(1) != 0;
    uint32_t type = bits.Read(2);
    // Any type other than 0, 1 or 2 leaves ok false and fails the block.
    bool ok = false;
    if (type == 0) {
      ok = StoredBlock(bits);
    } else if (type == 1) {
      ok = FixedTables() && CodedBlock(bits);
    } else if (type == 2) {
      ok = DynamicTables(bits) && CodedBlock(bits);
    }
    if (!ok || bits.Overrun()) return false;
  }
  // A stream that ends short of out_size, or runs past it, is rejected even though it decoded.
  if (produced_ != out_size) return false;
  uint8_t* data = window_.data();
  std::memcpy(out, data + kHistory, out_size);
  // Keep the last 32 KB of the stream just before kHistory for the next block.
  uint32_t keep_old = produced_ >= kHistory ? 0 : std::min(history_, kHistory - produced_);
  // Example: history_ 32768 and produced_ 10000 give keep_old 22768. Old bytes [10000, 32768) move
  // down to [0, 22768), and the new output then fills [22768, 32768), so history_ stays 32768.
  std::memmove(data + kHistory - keep_old - produced_, data + kHistory - keep_old, keep_old);
  std::memcpy(data + kHistory - produced_, data + kHistory, produced_);
  history_ = keep_old + produced_;
  return true;
}

bool MszipDecoder::StoredBlock(LsbBitReader& bits) {
  bits.AlignToByte();
  uint8_t header[4];
  if (!bits.ReadBytes(header, 4)) return false;
  uint32_t length = header[0] | (header[1] << 8);
  uint32_t check = header[2] | (header[3] << 8);
  // The stored length must be followed by its one's complement.
  if ((length ^ 0xFFFF) != check) return false;
  // Stored data may not push the block past the 32 KB output half.
  if (length > kHistory - produced_) return false;
  if (!bits.ReadBytes(window_.data() + kHistory + produced_, length)) return false;
  produced_ += length;
  return true;
}

bool MszipDecoder::FixedTables() {
  uint8_t lengths[288 + 30];
  std::memset(lengths, 8, 144);
  std::memset(lengths + 144, 9, 112);
  std::memset(lengths + 256, 7, 24);
  std::memset(lengths + 280, 8, 8);
  std::memset(lengths + 288, 5, 30);
  return literals_.Build(lengths, 288, BitOrder::kLsbFirst, false) &&
         distances_.Build(lengths + 288, 30, BitOrder::kLsbFirst, true);
}

bool MszipDecoder::DynamicTables(LsbBitReader& bits) {
  uint32_t literal_count = bits.Read(5) + 257;
  uint32_t distance_count = bits.Read(5) + 1;
  uint32_t code_count = bits.Read(4) + 4;
  // Deflate allows at most 286 literal/length and 30 distance lengths.
  if (literal_count > 286 || distance_count > 30) return false;
  uint8_t code_lengths[19] = {};
  for (uint32_t i = 0; i < code_count; ++i)
    code_lengths[kCodeLengthOrder[i]] = static_cast<uint8_t>(bits.Read(3));
  HuffmanTable code_table;
  if (!code_table.Build(code_lengths, 19, BitOrder::kLsbFirst, false) || code_table.empty())
    return false;

  uint8_t lengths[286 + 30] = {};
  uint32_t total = literal_count + distance_count;
  uint32_t i = 0;
  while (i < total) {
    bits.Refill();
    int used = 0;
    int symbol = code_table.Decode(bits.Peek(16), used);
    if (symbol < 0) return false;
    bits.Drop(used);
    if (bits.Overrun()) return false;
    if (symbol < 16) {
      lengths[i++] = static_cast<uint8_t>(symbol);
      continue;
    }
    uint8_t value = 0;
    uint32_t repeat;
    if (symbol == 16) {
      // Code 16 repeats the previous length 3 to 6 times, so it cannot come first. Codes 17 and 18
      // repeat zero 3 to 10 and 11 to 138 times.
      if (i == 0) return false;
      value = lengths[i - 1];
      repeat = 3 + bits.Read(2);
    } else if (symbol == 17) {
      repeat = 3 + bits.Read(3);
    } else {
      repeat = 11 + bits.Read(7);
    }
    // A repeat may not run past the literal and distance lengths together.
    if (repeat > total - i) return false;
    while (repeat-- > 0) lengths[i++] = value;
  }
  if (lengths[256] == 0) return false;  // no end-of-block code
  if (!literals_.Build(lengths, literal_count, BitOrder::kLsbFirst, false)) return false;
  // A single distance code (or none) is allowed to leave the code incomplete.
  return distances_.Build(lengths + literal_count, distance_count, BitOrder::kLsbFirst, true);
}

bool MszipDecoder::CodedBlock(LsbBitReader& bits) {
  uint8_t* out = window_.data() + kHistory;
  uint32_t pos = produced_;
  for (;;) {
    bits.Refill();
    int used = 0;
    int symbol = literals_.Decode(bits.Peek(16), used);
    if (symbol < 0) return false;
    bits.Drop(used);
    if (symbol < 256) {
      // Literals beyond the output half fail instead of overwriting memory.
      if (pos >= kHistory) return false;
      out[pos++] = static_cast<uint8_t>(symbol);
      continue;
    }
    if (symbol == 256) break;
    symbol -= 257;
    if (symbol >= 29) return false;
    uint32_t length = kLengthBase[symbol] + bits.Peek(kLengthExtra[symbol]);
    bits.Drop(kLengthExtra[symbol]);
    if (distances_.empty()) return false;
    int distance_symbol = distances_.Decode(bits.Peek(16), used);
    if (distance_symbol < 0 || distance_symbol >= 30) return false;
    bits.Drop(used);
    uint32_t distance = kDistanceBase[distance_symbol] + bits.Peek(kDistanceExtra[distance_symbol]);
    bits.Drop(kDistanceExtra[distance_symbol]);
    if (bits.Overrun()) return false;
    // A match may reach back into the history_ bytes before kHistory but no further; for example,
    // pos 100 with history_ 32768 allows distances up to 32868.
    if (distance > pos + history_ || length > kHistory - pos) return false;
    const uint8_t* from = out + pos - distance;
    uint8_t* to = out + pos;
    // Overlapping copies (distance below length) go byte by byte so that fresh bytes are re-read;
    // distance 1 with length 5 repeats one byte five times.
    if (distance >= length) {
      std::memcpy(to, from, length);
    } else {
      for (uint32_t k = 0; k < length; ++k) to[k] = from[k];
    }
    pos += length;
  }
  produced_ = pos;
  return !bits.Overrun();
}

}  // namespace archive::codec
