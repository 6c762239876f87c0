// Reading a file that comes from outside without trusting its size.
#pragma once

#include <cstddef>
#include <string>

namespace app {

// Reads no more than `limit` + 1 bytes of the file, so that a file over the
// limit shows as one without being read whole (/dev/zero must not fill the
// memory). False when the file cannot be opened or read.
bool ReadAtMost(const std::string& nativePath, size_t limit, std::string* text);

}  // namespace app
