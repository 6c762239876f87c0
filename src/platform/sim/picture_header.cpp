/*
 * Reads a picture's pixel width and height from the first bytes of its data, choosing the format
 * by its leading signature in a fixed order: BMP, GIF, JPEG, then the icon header. Multi-byte
 * fields are assembled one byte at a time in little- or big-endian order. Every size found passes
 * through Accept, which refuses zero, negative or over-32768 sides. ReadPictureFileSize reads at
 * most the first megabyte of a file and hands it to ReadPictureSize.
 */
#include "platform/sim/picture_header.h"

#include <cstdint>
#include <cstdlib>
#include <fstream>

namespace platform::sim {

namespace {

constexpr int kMaxSide = 32768;

uint32_t Le16(const std::string& b, size_t at) {
  return static_cast<uint8_t>(b[at]) | static_cast<uint8_t>(b[at + 1]) << 8;
}
uint32_t Be16(const std::string& b, size_t at) {
  return static_cast<uint8_t>(b[at]) << 8 | static_cast<uint8_t>(b[at + 1]);
}
// The two little-endian halves are joined and then cast, so the bytes FF FF FF FF read as -1.
int32_t Le32(const std::string& b, size_t at) {
  return static_cast<int32_t>(Le16(b, at) | Le16(b, at + 2) << 16);
}

bool Accept(long width, long height, PictureSize* size) {
  if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) return false;
  size->width = static_cast<int>(width);
  size->height = static_cast<int>(height);
  return true;
}

bool JpegSize(const std::string& b, PictureSize* size) {
  // Scanning starts after the two-byte signature; each step expects 0xFF followed by a marker
  // byte.
  size_t at = 2;
  while (at + 4 <= b.size()) {
    if (static_cast<uint8_t>(b[at]) != 0xFF) return false;
    uint8_t marker = static_cast<uint8_t>(b[at + 1]);
    if (marker == 0xFF) {  // fill byte
      ++at;
      continue;
    }
    // These markers carry no length field and are stepped over two bytes at a time.
    if (marker == 0xD8 || (marker >= 0xD0 && marker <= 0xD7) || marker == 0x01) {
      at += 2;
      continue;
    }
    size_t length = Be16(b, at + 2);
    if (length < 2) return false;
    bool frame =
        marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
    if (frame) {
      if (at + 9 > b.size()) return false;
      // In the frame segment the height sits 5 bytes past the 0xFF and the width 7 bytes past it,
      // both big-endian.
      return Accept(Be16(b, at + 7), Be16(b, at + 5), size);
    }
    at += 2 + length;
  }
  return false;
}

}  // namespace

bool ReadPictureSize(const std::string& b, PictureSize* size) {
  if (b.size() >= 26 && b.compare(0, 2, "BM") == 0)
    return Accept(Le32(b, 18), std::labs(static_cast<long>(Le32(b, 22))), size);
  if (b.size() >= 10 && (b.compare(0, 6, "GIF87a") == 0 || b.compare(0, 6, "GIF89a") == 0))
    return Accept(Le16(b, 6), Le16(b, 8), size);
  if (b.size() >= 4 && static_cast<uint8_t>(b[0]) == 0xFF && static_cast<uint8_t>(b[1]) == 0xD8)
    return JpegSize(b, size);
  if (b.size() >= 22 && Le16(b, 0) == 0 && Le16(b, 2) == 1 && Le16(b, 4) > 0) {
    long width = static_cast<uint8_t>(b[6]), height = static_cast<uint8_t>(b[7]);
    // Width and height are the bytes at offsets 6 and 7; a byte of 0 gives 256.
    return Accept(width ? width : 256, height ? height : 256, size);
  }
  return false;
}

bool ReadPictureFileSize(const Files& files, const std::string& path, PictureSize* size) {
  // Every header the loader knows lies well inside the first megabyte.
  constexpr std::streamsize kHeadBytes = 1 << 20;
  uint32_t attributes = files.GetAttributes(path);
  if (attributes == kInvalidAttributes || (attributes & kAttrDirectory)) return false;
  std::ifstream in(files.NativePath(path), std::ios::binary);
  if (!in) return false;
  std::string head(static_cast<size_t>(kHeadBytes), '\0');
  in.read(head.data(), kHeadBytes);
  // gcount trims the buffer to what was actually read, so a short file gives a short header, and
  // ReadPictureSize's length checks reject one that is too small.
  head.resize(static_cast<size_t>(in.gcount()));
  return ReadPictureSize(head, size);
}

}  // namespace platform::sim
