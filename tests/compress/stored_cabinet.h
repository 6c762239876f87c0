// Hand-made cabinets with one stored folder, for the cases a real writer
// never produces: hostile names, sets that break on a file boundary, names
// of next cabinets with folder parts. Checksums are left 0 (not checked).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace compress_test {

struct StoredEntry {
  std::string name;
  std::string data;
  uint16_t date = 0x3A6F;  // 2009-03-15
  uint16_t time = 0x6453;  // 12:34:38
  uint16_t attribs = 0x20;
};

struct StoredCabinet {
  uint16_t setId = 4242;
  uint16_t index = 0;
  std::string prevCabinet, prevDisk, nextCabinet, nextDisk;
  std::vector<StoredEntry> files;

  std::string Bytes() const;
};

}  // namespace compress_test
