/*
 * Serializes a BuiltCabinet into cabinet bytes, and fills one stored folder from plain content.
 * Bytes writes these parts in order: the fixed header, the optional reserve area, the set names,
 * the folder records, the file records, then each folder's blocks. Offsets are written as zero
 * placeholders and patched once their positions are known. StoredCabinet cuts content into blocks
 * and files by size. Its member overload delegates to it, then copies names and stamps. Pattern
 * supplies repeatable content.
 */
#include "cab_builder.h"

#include "archive/cab_format.h"

namespace archive_test {
namespace {

// Little-endian writers: Put16 keeps only the low 16 bits of v, low byte first; Set32 overwrites
// four existing bytes, so at + 4 must not exceed out.size().
void Put16(std::vector<uint8_t>& out, uint32_t v) {
  out.push_back(static_cast<uint8_t>(v));
  out.push_back(static_cast<uint8_t>(v >> 8));
}
void Put32(std::vector<uint8_t>& out, uint32_t v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}
void Set32(std::vector<uint8_t>& out, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) out[at + i] = static_cast<uint8_t>(v >> (8 * i));
}
void PutName(std::vector<uint8_t>& out, const std::string& name) {
  out.insert(out.end(), name.begin(), name.end());
  out.push_back(0);
}

}  // namespace

std::vector<uint8_t> BuiltCabinet::Bytes() const {
  std::vector<uint8_t> out;
  uint16_t flags = 0;
  if (!prev_cabinet.empty()) flags |= archive::kCabHasPrevious;
  if (!next_cabinet.empty()) flags |= archive::kCabHasNext;
  if (reserve) flags |= archive::kCabHasReserve;
  // The fixed part is 36 bytes: six 32-bit fields, then version, counts, flags, set id and index;
  // offsets 8 and 16 are patched later.
  Put32(out, archive::kCabSignature);
  Put32(out, 0);
  Put32(out, 0);  // cabinet size, set below
  Put32(out, 0);
  Put32(out, 0);  // first file entry, set below
  Put32(out, 0);
  out.push_back(static_cast<uint8_t>(version));
  out.push_back(static_cast<uint8_t>(version >> 8));
  Put16(out, static_cast<uint16_t>(folders.size()));
  Put16(out, static_cast<uint16_t>(files.size()));
  Put16(out, flags);
  Put16(out, set_id);
  Put16(out, index);
  // The three reserve sizes appear only when reserve is set, followed by header_reserve filler
  // bytes.
  if (reserve) {
    Put16(out, header_reserve);
    out.push_back(folder_reserve);
    out.push_back(block_reserve);
    out.insert(out.end(), header_reserve, 0xAA);
  }
  if (flags & archive::kCabHasPrevious) PutName(out, prev_cabinet), PutName(out, prev_disk);
  if (flags & archive::kCabHasNext) PutName(out, next_cabinet), PutName(out, next_disk);
  std::vector<size_t> folder_at;
  for (const BuiltFolder& f : folders) {
    // Each folder's start is kept so its first-block offset can be filled in once the data
    // position is known.
    folder_at.push_back(out.size());
    Put32(out, 0);
    Put16(out, static_cast<uint16_t>(f.blocks.size()));
    Put16(out, f.compression);
    out.insert(out.end(), folder_reserve, 0xBB);
  }
  // Everything written so far precedes the file records, so out.size() here is the first file
  // record's offset; this must run before the file loop.
  Set32(out, 16, static_cast<uint32_t>(out.size()));
  for (const BuiltFile& f : files) {
    Put32(out, f.size);
    Put32(out, f.offset);
    Put16(out, f.folder);
    Put16(out, f.date);
    Put16(out, f.time);
    Put16(out, f.attributes);
    PutName(out, f.name);
  }
  for (size_t i = 0; i < folders.size(); ++i) {
    Set32(out, folder_at[i], static_cast<uint32_t>(out.size()));
    for (const BuiltBlock& b : folders[i].blocks) {
      std::vector<uint8_t> sums;
      Put16(sums, static_cast<uint16_t>(b.data.size()));
      Put16(sums, b.uncompressed_size);
      sums.insert(sums.end(), block_reserve, 0xCC);
      // The checksum covers the data, then the size fields plus block reserve seeded with that
      // result; with no block reserve, a 100-byte stored block ends with 64 00 64 00. checksum_xor
      // alters the result afterwards.
      uint32_t sum = 0;
      if (b.checksum) {
        sum = archive::CabChecksum(b.data.data(), b.data.size(), 0);
        sum = archive::CabChecksum(sums.data(), sums.size(), sum) ^ b.checksum_xor;
      }
      Put32(out, sum);
      out.insert(out.end(), sums.begin(), sums.end());
      out.insert(out.end(), b.data.begin(), b.data.end());
    }
  }
  Set32(out, 8, static_cast<uint32_t>(out.size()));
  return out;
}

BuiltCabinet StoredCabinet(const std::vector<uint8_t>& content,
                           const std::vector<uint32_t>& sizes) {
  BuiltCabinet cab;
  BuiltFolder folder;
  // 40001 bytes give blocks of 32768 and 7233; empty content leaves the folder with no blocks.
  for (size_t at = 0; at < content.size(); at += 32768) {
    size_t n = std::min<size_t>(32768, content.size() - at);
    BuiltBlock block;
    block.data.assign(content.begin() + at, content.begin() + at + n);
    block.uncompressed_size = static_cast<uint16_t>(n);
    folder.blocks.push_back(block);
  }
  cab.folders.push_back(folder);
  // Offsets are running sums: sizes {100, 200, 300} give offsets 0, 100 and 300, named file0.bin
  // to file2.bin.
  uint32_t offset = 0;
  for (size_t i = 0; i < sizes.size(); ++i) {
    cab.files.push_back(BuiltFile{"file" + std::to_string(i) + ".bin", sizes[i], offset});
    offset += sizes[i];
  }
  return cab;
}

BuiltCabinet StoredCabinet(const std::vector<StoredMember>& members) {
  std::vector<uint8_t> content;
  std::vector<uint32_t> sizes;
  for (const StoredMember& member : members) {
    content.insert(content.end(), member.data.begin(), member.data.end());
    sizes.push_back(static_cast<uint32_t>(member.data.size()));
  }
  BuiltCabinet cab = StoredCabinet(content, sizes);
  // The first overload made one file per member, in order, so index i matches; a member with empty
  // data still gets a zero-size file.
  for (size_t i = 0; i < members.size(); ++i) {
    cab.files[i].name = members[i].name;
    cab.files[i].date = members[i].date;
    cab.files[i].time = members[i].time;
    cab.files[i].attributes = members[i].attributes;
  }
  return cab;
}

std::vector<uint8_t> Pattern(size_t size, uint32_t seed) {
  std::vector<uint8_t> out(size);
  // The same size and seed always yield the same bytes; each byte is bits 16 to 23 of a state
  // stepped once per byte.
  uint32_t x = seed * 2654435761u + 1;
  for (auto& b : out) {
    x = x * 1103515245u + 12345u;
    b = static_cast<uint8_t>(x >> 16);
  }
  return out;
}

}  // namespace archive_test
