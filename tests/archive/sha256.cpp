#include "sha256.h"

#include <cstdio>

#include "container/sha.h"

namespace archive_test {

std::string Sha256Hex(const std::vector<uint8_t>& data) {
  // The container's digest refuses empty input; an empty member's digest is
  // the standard one of no bytes.
  if (data.empty()) return "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855";
  container::CSHA sha;
  sha.AddData(reinterpret_cast<const char*>(data.data()), static_cast<std::ptrdiff_t>(data.size()));
  char digest[container::CSHA::kDigestLength];
  sha.FinalDigest(digest);
  std::string hex;
  char byte[3];
  for (char c : digest) {
    std::snprintf(byte, sizeof byte, "%02x", static_cast<unsigned char>(c));
    hex += byte;
  }
  return hex;
}

}  // namespace archive_test
