// On-disk records of the cabinet format, all little-endian. Each record is
// parsed from a byte buffer of its fixed size; the names that follow some
// records are read separately by the reader.
#pragma once

#include <cstddef>
#include <cstdint>

namespace archive {

constexpr size_t kCabHeaderSize = 36;
constexpr size_t kCabReserveSizesSize = 4;
constexpr size_t kCabFolderSize = 8;
constexpr size_t kCabFileSize = 16;
constexpr size_t kCabBlockHeaderSize = 8;
constexpr size_t kCabMaxName = 256;              // with its terminator
constexpr uint32_t kCabSignature = 0x4643534Du;  // "MSCF"
constexpr uint16_t kCabVersion = 0x0103;
constexpr size_t kCabMaxHeaderReserve = 60000;
constexpr size_t kCabMaxBlockOutput = 32768;

enum CabHeaderFlag : uint16_t {
  kCabHasPrevious = 0x0001,
  kCabHasNext = 0x0002,
  kCabHasReserve = 0x0004,
};

// Folder index values of file entries whose data crosses a cabinet boundary.
constexpr uint16_t kCabContinuedFromPrevious = 0xFFFD;
constexpr uint16_t kCabContinuedToNext = 0xFFFE;
constexpr uint16_t kCabContinuedBoth = 0xFFFF;

enum CabMethod : uint16_t {
  kCabMethodStored = 0,
  kCabMethodMszip = 1,
  kCabMethodQuantum = 2,
  kCabMethodLzx = 3,
  kCabMethodNone = 15,  // the reader's "no decompressor yet"
};

// Run-after-extraction bit of the attributes.
constexpr uint16_t kCabAttribExecute = 0x40;

inline uint16_t ReadLe16(const uint8_t* p) {
  return static_cast<uint16_t>(p[0] | (p[1] << 8));
}
inline uint32_t ReadLe32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
         (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

struct CabHeader {
  uint32_t signature = 0;
  uint32_t cabinet_size = 0;
  uint32_t first_file_offset = 0;
  uint16_t version = 0;  // major << 8 | minor
  uint16_t folder_count = 0;
  uint16_t file_count = 0;
  uint16_t flags = 0;
  uint16_t set_id = 0;
  uint16_t cabinet_index = 0;
};

struct CabReserveSizes {
  uint16_t header = 0;
  uint8_t folder = 0;
  uint8_t block = 0;
};

struct CabFolder {
  uint32_t first_block_offset = 0;
  uint16_t block_count = 0;
  uint16_t compression = 0;
};

struct CabFileEntry {
  uint32_t size = 0;
  uint32_t folder_offset = 0;
  uint16_t folder_index = 0;
  uint16_t date = 0;
  uint16_t time = 0;
  uint16_t attributes = 0;
};

struct CabBlockHeader {
  uint32_t checksum = 0;
  uint16_t compressed_size = 0;
  uint16_t uncompressed_size = 0;
};

CabHeader ParseCabHeader(const uint8_t (&bytes)[kCabHeaderSize]);
CabReserveSizes ParseCabReserveSizes(const uint8_t (&bytes)[kCabReserveSizesSize]);
CabFolder ParseCabFolder(const uint8_t (&bytes)[kCabFolderSize]);
CabFileEntry ParseCabFileEntry(const uint8_t (&bytes)[kCabFileSize]);
CabBlockHeader ParseCabBlockHeader(const uint8_t (&bytes)[kCabBlockHeaderSize]);

inline uint16_t CabCompressionMethod(uint16_t compression) {
  return compression & 0x000F;
}
inline unsigned CabCompressionParameter(uint16_t compression) {
  return (compression >> 8) & 0x1F;
}

// The format's data-block checksum: XOR of little-endian 32-bit words; the 1
// to 3 trailing bytes form one more word, first byte most significant.
uint32_t CabChecksum(const uint8_t* data, size_t size, uint32_t seed);

}  // namespace archive
