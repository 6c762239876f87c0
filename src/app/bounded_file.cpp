/*
 * Opens the file in binary mode, reads at most limit + 1 bytes into the string, then shrinks the
 * string to the count actually read.
 */
#include "app/bounded_file.h"

#include <filesystem>
#include <fstream>

namespace app {

bool ReadAtMost(const std::string& nativePath, size_t limit, std::string* text) {
  std::ifstream in(std::filesystem::path(nativePath), std::ios::binary);
  if (!in) return false;
  text->assign(limit + 1, '\0');
  in.read(text->data(), static_cast<std::streamsize>(text->size()));
  // A short read sets eof and fail, which is normal for a file under the limit; only bad() counts
  // as a read error.
  if (in.bad()) return false;
  text->resize(static_cast<size_t>(in.gcount()));
  return true;
}

}  // namespace app
