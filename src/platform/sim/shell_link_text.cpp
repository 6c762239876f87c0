/*
 * Converts between Windows-1252 bytes and UTF-16, one unit at a time. Bytes below 0x80 and from
 * 0xA0 up keep their value, while 0x80–0x9F go through kHigh. The reverse direction searches that
 * table, and UTF-16 units with no Windows-1252 byte become '?'.
 */
#include "platform/sim/shell_link_text.h"

namespace platform::sim {
namespace {

// 0x80..0x9F of Windows-1252; 0 marks the five unassigned bytes, which the
// system maps to the same C1 control code.
constexpr char16_t kHigh[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

char16_t Widen(unsigned char c) {
  if (c >= 0x80 && c < 0xA0 && kHigh[c - 0x80] != 0) return kHigh[c - 0x80];
  return c;
}

}  // namespace

std::u16string Cp1252ToUtf16(const std::string& text) {
  std::u16string out;
  out.reserve(text.size());
  for (char c : text) out.push_back(Widen(static_cast<unsigned char>(c)));
  return out;
}

std::string Utf16ToCp1252(const std::u16string& text) {
  std::string out;
  out.reserve(text.size());
  for (char16_t w : text) {
    if (w < 0x80 || (w >= 0xA0 && w < 0x100)) {
      out.push_back(static_cast<char>(w));
      continue;
    }
    char mapped = '?';
    for (int i = 0; i < 32; ++i) {
      // A unit from 0x80 to 0x9F maps back to its own byte only where the table marks that byte
      // unassigned.
      if (kHigh[i] == w || (kHigh[i] == 0 && w == 0x80 + i)) {
        mapped = static_cast<char>(0x80 + i);
        break;
      }
    }
    out.push_back(mapped);
  }
  return out;
}

}  // namespace platform::sim
