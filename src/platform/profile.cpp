/*
 * Turns the raw profile call into a string, with one spare zero byte past `size` and the returned
 * count as the length.
 */
#include "platform/profile.h"

#include <vector>

namespace platform {

std::string Profile::Read(const std::string& file, const std::string& section,
                          const std::string& key, uint32_t size) {
  std::vector<char> buffer(size + 1, '\0');
  uint32_t n = GetString(section.c_str(), key.c_str(), "", buffer.data(), size, file);
  return std::string(buffer.data(), n);
}

}  // namespace platform
