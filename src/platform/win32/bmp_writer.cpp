/*
 * Builds the 14-byte file header and the 40-byte BITMAPINFOHEADER of an uncompressed 24-bit bitmap
 * in memory, little-endian through Put16 and Put32. It then writes that header and the caller's
 * rows unchanged to a newly created file. Rows are stored exactly as given, so the caller must
 * already have them bottom-up and padded to the stride.
 */
#include "platform/win32/bmp_writer.h"

#include <windows.h>

#include <vector>

namespace platform::win32 {

namespace {

void Put16(std::vector<uint8_t>& out, uint16_t v) {
  out.push_back(static_cast<uint8_t>(v));
  out.push_back(static_cast<uint8_t>(v >> 8));
}
void Put32(std::vector<uint8_t>& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// Screens are far smaller; this keeps the size arithmetic in range.
constexpr int kMaxSide = 16384;

}  // namespace

bool WriteBmp24(const std::string& path, int width, int height, const uint8_t* rows, int stride) {
  // The stride must be a multiple of 4 because BMP pads every row to four bytes; e.g. width 10
  // needs at least 30 bytes, so 32.
  if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide || !rows ||
      stride < 3 * width || stride % 4 != 0)
    return false;
  constexpr uint32_t kHeaders = 14 + 40;
  uint32_t imageBytes = static_cast<uint32_t>(stride) * static_cast<uint32_t>(height);
  std::vector<uint8_t> head;
  head.push_back('B');
  head.push_back('M');
  Put32(head, kHeaders + imageBytes);
  Put32(head, 0);
  Put32(head, kHeaders);
  Put32(head, 40);  // BITMAPINFOHEADER
  Put32(head, static_cast<uint32_t>(width));
  Put32(head, static_cast<uint32_t>(height));  // positive: bottom-up rows
  Put16(head, 1);
  Put16(head, 24);
  Put32(head, 0);  // BI_RGB
  Put32(head, imageBytes);
  Put32(head, 2835);  // 72 dpi
  Put32(head, 2835);
  Put32(head, 0);
  Put32(head, 0);
  HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  DWORD written = 0;
  bool ok = WriteFile(file, head.data(), static_cast<DWORD>(head.size()), &written, nullptr) &&
            written == head.size() && WriteFile(file, rows, imageBytes, &written, nullptr) &&
            written == imageBytes;
  CloseHandle(file);
  // A failed write leaves no partial file behind.
  if (!ok) DeleteFileA(path.c_str());
  return ok;
}

}  // namespace platform::win32
