/*
 * Checks CabChecksum's word folding, and the little-endian parsing of the 36-byte cabinet header
 * and the 8-byte folder record, against hand-built bytes.
 */
#include "archive/cab_format.h"

#include <gtest/gtest.h>

namespace {

using archive::CabChecksum;

TEST(CabChecksum, XorsLittleEndianWordsFromTheSeed) {
  const uint8_t data[8] = {0x01, 0x02, 0x03, 0x04, 0x10, 0x20, 0x30, 0x40};
  EXPECT_EQ(CabChecksum(data, 8, 0), 0x04030201u ^ 0x40302010u);
  // The seed is XORed in, so an all-ones seed complements the result, and zero length returns the
  // seed.
  EXPECT_EQ(CabChecksum(data, 8, 0xFFFFFFFFu), ~(0x04030201u ^ 0x40302010u));
  EXPECT_EQ(CabChecksum(data, 0, 0x1234u), 0x1234u);
}

TEST(CabChecksum, TrailingBytesFoldInWithTheFirstMostSignificant) {
  // After the whole 4-byte word (zero here), 1 to 3 leftover bytes pack with the first byte
  // highest: AA BB gives 0xAABB.
  const uint8_t data[7] = {0, 0, 0, 0, 0xAA, 0xBB, 0xCC};
  EXPECT_EQ(CabChecksum(data, 5, 0), 0x000000AAu);
  EXPECT_EQ(CabChecksum(data, 6, 0), 0x0000AABBu);
  EXPECT_EQ(CabChecksum(data, 7, 0), 0x00AABBCCu);
}

TEST(CabRecords, ParseLittleEndianFields) {
  const uint8_t header[36] = {'M', 'S', 'C', 'F', 0,    0, 0, 0, 0x10, 0x20, 0, 0,
                              0,   0,   0,   0,   0x2C, 0, 0, 0, 0,    0,    0, 0,
                              3,   1,   2,   0,   5,    0, 6, 0, 0x39, 0x30, 4, 0};
  archive::CabHeader h = archive::ParseCabHeader(header);
  EXPECT_EQ(h.signature, archive::kCabSignature);
  EXPECT_EQ(h.cabinet_size, 0x2010u);
  EXPECT_EQ(h.first_file_offset, 0x2Cu);
  EXPECT_EQ(h.version, 0x0103);
  EXPECT_EQ(h.folder_count, 2);
  EXPECT_EQ(h.file_count, 5);
  EXPECT_EQ(h.flags, 6);
  EXPECT_EQ(h.set_id, 12345);
  EXPECT_EQ(h.cabinet_index, 4);

  // The compression field reads as 0x1503; the expected parameter 21 is 0x15, its high byte.
  const uint8_t folder[8] = {0x78, 0x56, 0x34, 0x12, 3, 0, 0x03, 0x15};
  archive::CabFolder f = archive::ParseCabFolder(folder);
  EXPECT_EQ(f.first_block_offset, 0x12345678u);
  EXPECT_EQ(f.block_count, 3);
  EXPECT_EQ(archive::CabCompressionMethod(f.compression), archive::kCabMethodLzx);
  EXPECT_EQ(archive::CabCompressionParameter(f.compression), 21u);
}

}  // namespace
