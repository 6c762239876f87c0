// Builds small cabinets byte by byte for edge cases the corpus and a real
// writer do not give: stored folders, reserve areas, checksums, versions,
// sets that break on a file boundary, hostile member and cabinet names.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace archive_test {

struct BuiltBlock {
  std::vector<uint8_t> data;  // as stored
  uint16_t uncompressed_size = 0;
  bool checksum = true;       // compute it; false leaves 0
  uint32_t checksum_xor = 0;  // corrupts a computed checksum
};

struct BuiltFolder {
  uint16_t compression = 0;
  std::vector<BuiltBlock> blocks;
};

struct BuiltFile {
  std::string name;
  uint32_t size = 0;
  uint32_t offset = 0;
  uint16_t folder = 0;
  uint16_t date = 0x226c;
  uint16_t time = 0x59ba;
  uint16_t attributes = 0x20;
};

struct BuiltCabinet {
  uint16_t version = 0x0103;
  uint16_t set_id = 77;
  uint16_t index = 0;
  bool reserve = false;
  uint16_t header_reserve = 0;
  uint8_t folder_reserve = 0;
  uint8_t block_reserve = 0;
  std::string prev_cabinet, prev_disk, next_cabinet, next_disk;  // flags follow from these
  std::vector<BuiltFolder> folders;
  std::vector<BuiltFile> files;

  std::vector<uint8_t> Bytes() const;
};

// One stored folder holding `content` in blocks of at most 32768 bytes, and
// the files that cut it at `sizes`.
BuiltCabinet StoredCabinet(const std::vector<uint8_t>& content, const std::vector<uint32_t>& sizes);

struct StoredMember {
  std::string name;
  std::string data;
  uint16_t date = 0x3A6F;  // 2009-03-15
  uint16_t time = 0x6453;  // 12:34:38
  uint16_t attributes = 0x20;
};

// One stored folder holding the members' data one after another.
BuiltCabinet StoredCabinet(const std::vector<StoredMember>& members);

std::vector<uint8_t> Pattern(size_t size, uint32_t seed);

}  // namespace archive_test
