/*
 * Turns the cabinet's fixed-size little-endian records into structs and computes the data-block
 * checksum. Each parser reads its fields at fixed byte offsets of a buffer of exactly the record's
 * size, so no bounds checks are needed. Header bytes 4–7, 12–15 and 20–23 are never read.
 */
#include "archive/cab_format.h"

namespace archive {

CabHeader ParseCabHeader(const uint8_t (&b)[kCabHeaderSize]) {
  CabHeader h;
  h.signature = ReadLe32(b + 0);
  h.cabinet_size = ReadLe32(b + 8);
  h.first_file_offset = ReadLe32(b + 16);
  // Byte 24 is the low byte and byte 25 the high one, the same order ReadLe16 uses.
  h.version = static_cast<uint16_t>(b[24] | (b[25] << 8));
  h.folder_count = ReadLe16(b + 26);
  h.file_count = ReadLe16(b + 28);
  h.flags = ReadLe16(b + 30);
  h.set_id = ReadLe16(b + 32);
  h.cabinet_index = ReadLe16(b + 34);
  return h;
}

CabReserveSizes ParseCabReserveSizes(const uint8_t (&b)[kCabReserveSizesSize]) {
  // A 16-bit header reserve size, then one byte each for the folder and block reserve sizes.
  return CabReserveSizes{ReadLe16(b), b[2], b[3]};
}

CabFolder ParseCabFolder(const uint8_t (&b)[kCabFolderSize]) {
  return CabFolder{ReadLe32(b), ReadLe16(b + 4), ReadLe16(b + 6)};
}

CabFileEntry ParseCabFileEntry(const uint8_t (&b)[kCabFileSize]) {
  CabFileEntry f;
  f.size = ReadLe32(b + 0);
  f.folder_offset = ReadLe32(b + 4);
  f.folder_index = ReadLe16(b + 8);
  f.date = ReadLe16(b + 10);
  f.time = ReadLe16(b + 12);
  f.attributes = ReadLe16(b + 14);
  return f;
}

CabBlockHeader ParseCabBlockHeader(const uint8_t (&b)[kCabBlockHeaderSize]) {
  return CabBlockHeader{ReadLe32(b), ReadLe16(b + 4), ReadLe16(b + 6)};
}

// The seed starts the XOR, so a running checksum can be passed on from one call to the next.
uint32_t CabChecksum(const uint8_t* data, size_t size, uint32_t seed) {
  uint32_t sum = seed;
  size_t words = size / 4;
  for (size_t i = 0; i < words; ++i) sum ^= ReadLe32(data + 4 * i);
  const uint8_t* tail = data + 4 * words;
  uint32_t last = 0;
  // Example: for size 6, one word is XORed in, then the tail bytes t0 and t1 form (t0 << 8) | t1.
  switch (size % 4) {
    case 3:
      last =
          (static_cast<uint32_t>(tail[0]) << 16) | (static_cast<uint32_t>(tail[1]) << 8) | tail[2];
      break;
    case 2:
      last = (static_cast<uint32_t>(tail[0]) << 8) | tail[1];
      break;
    case 1:
      last = tail[0];
      break;
    default:
      break;
  }
  return sum ^ last;
}

}  // namespace archive
