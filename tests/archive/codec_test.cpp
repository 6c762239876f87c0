// The decoders on streams built here bit by bit: deflate blocks of MSZIP,
// uncompressed LZX blocks across frames, and the window limits.
#include <gtest/gtest.h>

#include <cstdlib>

#include "archive/codec/lzx.h"
#include "archive/codec/mszip.h"
#include "archive/codec/quantum.h"
#include "archive/codec/stored.h"
#include "cab_builder.h"

namespace archive_test {
namespace {

using namespace archive::codec;
using Bytes = std::vector<uint8_t>;

// Adapts malloc and free to the decoders' Allocator; the single heap instance serves every test.
class HeapAllocator : public Allocator {
 public:
  void* Allocate(uint32_t size) override { return std::malloc(size); }
  void Release(void* memory) override { std::free(memory); }
};
HeapAllocator heap;

// Deflate bit order: values from bit 0, Huffman codes from their top bit.
struct DeflateWriter {
  // used counts the bits taken in out.back(); starting at 8 makes the first Bit open a new byte
  // after the signature.
  Bytes out;
  int used = 8;
  // Each MSZIP block starts with the signature bytes CK; a test below rejects a stream whose first
  // byte differs.
  DeflateWriter() {
    out.push_back('C');
    out.push_back('K');
  }
  void Bit(int b) {
    if (used == 8) out.push_back(0), used = 0;
    out.back() |= static_cast<uint8_t>(b << used++);
  }
  void Value(uint32_t v, int n) {
    for (int i = 0; i < n; ++i) Bit((v >> i) & 1);
  }
  void Code(uint32_t code, int n) {
    for (int i = n - 1; i >= 0; --i) Bit((code >> i) & 1);
  }
  // Final-block flag, then block type 1, which selects fixed Huffman codes.
  void FixedHeader(bool last) { Value(last, 1), Value(1, 2); }
  // Fixed codes: literals 0 to 143 are 8-bit codes from 0x30, and 144 to 255 are 9-bit codes from
  // 0x190, so 'a' (97) is 0x91.
  void Literal(uint8_t c) { c < 144 ? Code(0x30 + c, 8) : Code(0x190 + c - 144, 9); }
  // Length symbol 257 has the 7-bit code 1 and means length 3; distance code 1 means distance 2,
  // and code 2 means distance 3.
  void Match3(int distance_code) { Code(1, 7), Code(distance_code, 5); }  // length 3
  void End() { Code(0, 7); }
};

// The output buffer has exactly out_size bytes and is returned whether or not decoding succeeded.
Bytes Decode(BlockDecoder& d, const Bytes& in, size_t out_size, bool* ok) {
  Bytes out(out_size);
  *ok = d.Decode(in.data(), in.size(), out.data(), out.size());
  return out;
}

TEST(MszipDecoder, FixedHuffmanLiteralsAndOverlappingMatch) {
  MszipDecoder d;
  ASSERT_TRUE(d.Init(heap));
  DeflateWriter w;
  w.FixedHeader(true);
  // The match copies from two back while it writes, so 'ab' plus length 3 gives 'ababa'.
  w.Literal('a'), w.Literal('b'), w.Match3(1), w.End();  // distance 2
  bool ok;
  EXPECT_EQ(Decode(d, w.out, 5, &ok), (Bytes{'a', 'b', 'a', 'b', 'a'}));
  EXPECT_TRUE(ok);
}

TEST(MszipDecoder, HistoryCarriesToTheNextBlockUntilReset) {
  MszipDecoder d;
  ASSERT_TRUE(d.Init(heap));
  DeflateWriter first;
  first.FixedHeader(true);
  first.Literal('x'), first.Literal('y'), first.Literal('z'), first.End();
  DeflateWriter second;
  second.FixedHeader(true);
  second.Match3(2), second.End();  // distance 3: "xyz" from the previous block
  bool ok;
  Decode(d, first.out, 3, &ok);
  ASSERT_TRUE(ok);
  EXPECT_EQ(Decode(d, second.out, 3, &ok), (Bytes{'x', 'y', 'z'}));
  EXPECT_TRUE(ok);
  // Reset drops the history, so the same distance-3 match now points before any output.
  d.Reset();
  Decode(d, second.out, 3, &ok);
  EXPECT_FALSE(ok) << "a match reaching before the folder's first byte";
}

TEST(MszipDecoder, StoredBlockAndMalformedFraming) {
  MszipDecoder d;
  ASSERT_TRUE(d.Init(heap));
  DeflateWriter w;
  // Final flag and block type 0; the rest of that byte is padding.
  w.Value(1, 1), w.Value(0, 2);
  // LEN 3 and NLEN 0xFFFC are appended as whole little-endian bytes, and used = 8 keeps any later
  // Bit out of them. Byte layout: 0-1 signature, 2 header bits, 3-4 LEN, 5-6 NLEN.
  for (uint8_t b : Bytes{3, 0, 0xFC, 0xFF, 'p', 'q', 'r'}) w.out.push_back(b), w.used = 8;
  bool ok;
  EXPECT_EQ(Decode(d, w.out, 3, &ok), (Bytes{'p', 'q', 'r'}));
  EXPECT_TRUE(ok);

  Bytes bad_check = w.out;
  bad_check[5] = 0;  // NLEN no longer the complement of LEN
  Decode(d, bad_check, 3, &ok);
  EXPECT_FALSE(ok);
  Bytes no_signature = w.out;
  no_signature[0] = 'X';
  Decode(d, no_signature, 3, &ok);
  EXPECT_FALSE(ok);
  Decode(d, w.out, 4, &ok);
  EXPECT_FALSE(ok) << "fewer bytes than the block states";
  Decode(d, Bytes(w.out.begin(), w.out.end() - 1), 3, &ok);
  EXPECT_FALSE(ok) << "truncated data";
  DeflateWriter reserved;
  reserved.Value(1, 1), reserved.Value(3, 2);
  Decode(d, reserved.out, 0, &ok);
  EXPECT_FALSE(ok) << "block type 3";
}

// LZX bit order: 16-bit little-endian words filled from their top bit.
struct LzxWriter {
  // Bits gather top first in word, and each full 16-bit word is written low byte first.
  Bytes out;
  uint32_t word = 0;
  int used = 0;
  void Value(uint32_t v, int n) {
    for (int i = n - 1; i >= 0; --i) {
      word = (word << 1) | ((v >> i) & 1);
      if (++used == 16) Flush();
    }
  }
  void Flush() {
    out.push_back(static_cast<uint8_t>(word));
    out.push_back(static_cast<uint8_t>(word >> 8));
    word = 0;
    used = 0;
  }
  // Uncompressed block header: type, size, padding to 16 bits, R0-R2.
  void UncompressedHeader(uint32_t size) {
    Value(3, 3), Value(size >> 8, 16), Value(size & 0xFF, 8);
    // Pads to the next 16-bit boundary; when already aligned, a whole zero word is written.
    Value(0, used == 0 ? 16 : 16 - used);
    // R0, R1 and R2 are each 1, written as 32-bit little-endian values.
    for (int r = 0; r < 3; ++r) out.insert(out.end(), {1, 0, 0, 0});
  }
};

TEST(LzxDecoder, UncompressedBlocksSpanFramesAndKeepTheirPadByte) {
  Bytes data = Pattern(40001, 31);
  LzxWriter frame1;
  frame1.Value(0, 1);  // no call translation
  // With the 1-bit flag the header takes 28 bits, 4 pad bits complete the second word, and 12
  // bytes of R0-R2 follow.
  frame1.UncompressedHeader(40001);
  frame1.out.insert(frame1.out.end(), data.begin(), data.begin() + 32768);

  Bytes frame2(data.begin() + 32768, data.end());
  // 40001 is odd, so one pad byte follows the raw data before the next header.
  frame2.push_back(0);  // pad after the odd-sized block
  LzxWriter next;
  next.UncompressedHeader(5);
  frame2.insert(frame2.end(), next.out.begin(), next.out.end());
  for (uint8_t b : Bytes{'h', 'e', 'l', 'l', 'o', 0}) frame2.push_back(b);

  // One decoder object decodes both frames, so the open block carries across the frame boundary.
  for (int bits = LzxDecoder::kMinWindowBits; bits <= LzxDecoder::kMaxWindowBits; ++bits) {
    SCOPED_TRACE(bits);
    LzxDecoder d;
    ASSERT_TRUE(d.Init(heap, bits));
    bool ok;
    EXPECT_EQ(Decode(d, frame1.out, 32768, &ok), Bytes(data.begin(), data.begin() + 32768));
    ASSERT_TRUE(ok);
    Bytes expected(data.begin() + 32768, data.end());
    expected.insert(expected.end(), {'h', 'e', 'l', 'l', 'o'});
    EXPECT_EQ(Decode(d, frame2, expected.size(), &ok), expected);
    EXPECT_TRUE(ok);
  }
}

TEST(LzxDecoder, TruncatedOrInvalidBlocksFail) {
  LzxDecoder d;
  ASSERT_TRUE(d.Init(heap, 16));
  LzxWriter w;
  w.Value(0, 1);
  w.UncompressedHeader(100);
  // Only 50 of the 100 declared raw bytes are present.
  w.out.insert(w.out.end(), 50, 'x');
  bool ok;
  Decode(d, w.out, 100, &ok);
  EXPECT_FALSE(ok) << "raw bytes missing";

  for (uint32_t type : {0u, 4u, 7u}) {
    d.Reset();
    LzxWriter t;
    // Each stream states one of these block types, then a zero 24-bit size.
    t.Value(0, 1), t.Value(type, 3), t.Value(0, 24), t.Flush();
    Decode(d, t.out, 10, &ok);
    EXPECT_FALSE(ok) << "block type " << type;
  }
  d.Reset();
  Decode(d, Bytes{}, 10, &ok);
  EXPECT_FALSE(ok) << "no data at all";
}

TEST(DecoderWindows, OnlyTheFormatsWindowSizesAreAccepted) {
  for (int bits = 10; bits <= 23; ++bits) {
    LzxDecoder lzx;
    // In this loop LZX takes 15 to 21 bits and Quantum anything up to 21; 9 is rejected below.
    EXPECT_EQ(lzx.Init(heap, bits), bits >= 15 && bits <= 21) << bits;
    QuantumDecoder quantum;
    EXPECT_EQ(quantum.Init(heap, bits), bits <= 21) << bits;
  }
  QuantumDecoder quantum;
  EXPECT_FALSE(quantum.Init(heap, 9));
}

TEST(StoredDecoder, CopiesOnlyMatchingSizes) {
  StoredDecoder d;
  bool ok;
  EXPECT_EQ(Decode(d, Bytes{1, 2, 3}, 3, &ok), (Bytes{1, 2, 3}));
  EXPECT_TRUE(ok);
  // Any output size other than the input length fails.
  Decode(d, Bytes{1, 2, 3}, 2, &ok);
  EXPECT_FALSE(ok);
}

}  // namespace
}  // namespace archive_test
