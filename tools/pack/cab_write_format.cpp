/*
 * Little-endian field writers and the CFDATA checksum used by the cabinet writer. Each wider
 * writer splits into two narrower ones, low half first, so PutU32(out, 0x12345678) appends the
 * bytes 78 56 34 12.
 */
#include "cab_write_format.h"

namespace pack::cab {

void PutU8(std::string& out, std::uint8_t value) {
  out.push_back(static_cast<char>(value));
}

void PutU16(std::string& out, std::uint16_t value) {
  PutU8(out, static_cast<std::uint8_t>(value & 0xFF));
  PutU8(out, static_cast<std::uint8_t>(value >> 8));
}

void PutU32(std::string& out, std::uint32_t value) {
  PutU16(out, static_cast<std::uint16_t>(value & 0xFFFF));
  PutU16(out, static_cast<std::uint16_t>(value >> 16));
}

// Example tail: with three bytes a, b, c left over, tail is a<<16 | b<<8 | c, so a single leftover
// byte lands in the low bits. A seed of 0 starts a fresh sum.
std::uint32_t Checksum(const std::uint8_t* data, std::size_t size, std::uint32_t seed) {
  std::uint32_t sum = seed;
  std::size_t words = size / 4;
  while (words-- > 0) {
    sum ^= static_cast<std::uint32_t>(data[0]) | static_cast<std::uint32_t>(data[1]) << 8 |
           static_cast<std::uint32_t>(data[2]) << 16 | static_cast<std::uint32_t>(data[3]) << 24;
    data += 4;
  }
  std::uint32_t tail = 0;
  switch (size % 4) {
    case 3:
      tail |= static_cast<std::uint32_t>(*data++) << 16;
      [[fallthrough]];
    case 2:
      tail |= static_cast<std::uint32_t>(*data++) << 8;
      [[fallthrough]];
    case 1:
      tail |= *data;
      break;
    default:
      break;
  }
  return sum ^ tail;
}

std::uint32_t DataBlockChecksum(const std::uint8_t* data, std::uint16_t compressed_size,
                                std::uint16_t uncompressed_size) {
  const std::uint8_t sizes[4] = {
      static_cast<std::uint8_t>(compressed_size & 0xFF),
      static_cast<std::uint8_t>(compressed_size >> 8),
      static_cast<std::uint8_t>(uncompressed_size & 0xFF),
      static_cast<std::uint8_t>(uncompressed_size >> 8),
  };
  // The sum over the data seeds a second pass over the two size fields, taken as four
  // little-endian bytes.
  return Checksum(sizes, 4, Checksum(data, compressed_size, 0));
}

}  // namespace pack::cab
