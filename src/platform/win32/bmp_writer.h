// Writes 24-bit BMP files (the page screenshots).
#pragma once

#include <cstdint>
#include <string>

namespace platform::win32 {

// `rows` holds `height` rows bottom-up, each `stride` bytes of blue, green,
// red triples (stride a multiple of 4, at least 3 * width). False when the
// file cannot be written or the sizes make no sense.
bool WriteBmp24(const std::string& path, int width, int height, const uint8_t* rows, int stride);

}  // namespace platform::win32
