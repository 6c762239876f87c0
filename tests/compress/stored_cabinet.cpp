/*
 * Serialises a StoredCabinet into cabinet bytes. The layout is a fixed header, the optional
 * previous and next names, one folder entry and one entry per file. After those, the files' data
 * is concatenated and cut into uncompressed blocks whose checksums are zero.
 */
#include "stored_cabinet.h"

namespace compress_test {
namespace {

void U16(std::string& out, uint32_t value) {
  out += static_cast<char>(value & 0xFF);
  out += static_cast<char>((value >> 8) & 0xFF);
}

void U32(std::string& out, uint32_t value) {
  U16(out, value & 0xFFFF);
  U16(out, value >> 16);
}

void Name(std::string& out, const std::string& name) {
  out += name;
  out += '\0';
}

}  // namespace

std::string StoredCabinet::Bytes() const {
  const bool hasPrev = !prevCabinet.empty();
  const bool hasNext = !nextCabinet.empty();
  std::string names;
  if (hasPrev) Name(names, prevCabinet), Name(names, prevDisk);
  if (hasNext) Name(names, nextCabinet), Name(names, nextDisk);

  std::string content;
  std::string entries;
  for (const StoredEntry& file : files) {
    U32(entries, static_cast<uint32_t>(file.data.size()));
    // Each file's offset is where it starts within the folder's uncompressed data, which is the
    // total size of the files before it.
    U32(entries, static_cast<uint32_t>(content.size()));
    U16(entries, 0);
    U16(entries, file.date);
    U16(entries, file.time);
    U16(entries, file.attribs);
    Name(entries, file.name);
    content += file.data;
  }
  std::string blocks;
  uint32_t blockCount = 0;
  // A block holds at most 32768 bytes and may cross file boundaries. For example, 70000 bytes give
  // blocks of 32768, 32768 and 4464.
  for (size_t at = 0; at < content.size(); at += 32768, ++blockCount) {
    const std::string piece = content.substr(at, 32768);
    U32(blocks, 0);
    U16(blocks, static_cast<uint32_t>(piece.size()));
    U16(blocks, static_cast<uint32_t>(piece.size()));
    blocks += piece;
  }

  // The header fields written below take 36 bytes: 4 for "MSCF", five 32-bit fields, two version
  // bytes and five 16-bit fields. The folder entry then takes 8.
  const uint32_t folderOffset = 36 + static_cast<uint32_t>(names.size());
  const uint32_t filesOffset = folderOffset + 8;
  const uint32_t dataOffset = filesOffset + static_cast<uint32_t>(entries.size());
  std::string out = "MSCF";
  U32(out, 0);
  U32(out, dataOffset + static_cast<uint32_t>(blocks.size()));
  U32(out, 0);
  U32(out, filesOffset);
  U32(out, 0);
  out += '\x03';
  out += '\x01';
  U16(out, 1);  // one folder
  U16(out, static_cast<uint32_t>(files.size()));
  // Bit 1 marks a previous cabinet and bit 2 a next one, matching the names added above.
  U16(out, (hasPrev ? 1 : 0) | (hasNext ? 2 : 0));
  U16(out, setId);
  U16(out, index);
  out += names;
  U32(out, dataOffset);
  U16(out, blockCount);
  U16(out, 0);  // stored
  out += entries;
  out += blocks;
  return out;
}

}  // namespace compress_test
