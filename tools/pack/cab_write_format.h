// On-disk records of a cabinet as the writer lays them out: sizes, flags,
// little-endian encoding and the data-block checksum.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace pack::cab {

constexpr std::size_t kHeaderSize = 36;     // CFHEADER without reserve or names
constexpr std::size_t kFolderSize = 8;      // CFFOLDER without reserve
constexpr std::size_t kFileFixedSize = 16;  // CFFILE before its name
constexpr std::size_t kDataHeaderSize = 8;  // CFDATA before its bytes
constexpr std::size_t kBlockSize = 32768;   // uncompressed bytes per data block
constexpr std::size_t kMaxNameBytes = 255;  // names are stored with a terminator in 256 bytes

constexpr std::uint16_t kFlagPrevCabinet = 0x0001;
constexpr std::uint16_t kFlagNextCabinet = 0x0002;

constexpr std::uint16_t kFolderContinuedFromPrev = 0xFFFD;
constexpr std::uint16_t kFolderContinuedToNext = 0xFFFE;
constexpr std::uint16_t kFolderContinuedPrevAndNext = 0xFFFF;

constexpr std::uint16_t kCompressNone = 0;
constexpr std::uint16_t kCompressMsZip = 1;

constexpr std::uint16_t kAttrReadOnly = 0x01;
constexpr std::uint16_t kAttrHidden = 0x02;
constexpr std::uint16_t kAttrSystem = 0x04;
constexpr std::uint16_t kAttrArchive = 0x20;

constexpr std::size_t kMaxFilesPerCabinet = 0xFFFF;
constexpr std::size_t kMaxFoldersPerCabinet = 0xFFFC;  // above that the special indices begin
constexpr std::size_t kMaxBlocksPerFolder = 0xFFFF;
constexpr std::uint64_t kMaxCabinetSize = 0x7FFFFFFF;  // offsets are read as signed by some readers

void PutU8(std::string& out, std::uint8_t value);
void PutU16(std::string& out, std::uint16_t value);
void PutU32(std::string& out, std::uint32_t value);

// The CFDATA checksum: 32-bit little-endian words XORed together, the tail
// bytes folded in high byte first, continuing from `seed`.
std::uint32_t Checksum(const std::uint8_t* data, std::size_t size, std::uint32_t seed);

// Checksum field of a data block: over the data, then over the two size fields.
std::uint32_t DataBlockChecksum(const std::uint8_t* data, std::uint16_t compressed_size,
                                std::uint16_t uncompressed_size);

}  // namespace pack::cab
