// Helpers shared by the container tests: hex, filler bytes, the vector
// files of data/ and the switch between the processor's AES instructions
// and the portable code.
#pragma once

#include <cstdint>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "container/rijndael.h"

namespace container_test {

inline std::string FromHex(const std::string& hex) {
  if (hex == "-") return {};
  std::string out;
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
    out.push_back(static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16)));
  }
  return out;
}

inline std::string ToHex(const std::string& data) {
  static const char* digits = "0123456789abcdef";
  std::string out;
  for (unsigned char c : data) {
    out.push_back(digits[c >> 4]);
    out.push_back(digits[c & 15]);
  }
  return out;
}

// Deterministic filler bytes.
inline std::string Pattern(std::size_t n, unsigned seed = 1) {
  std::string s(n, '\0');
  uint32_t x = 2463534242u ^ seed;
  for (auto& c : s) {
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    c = static_cast<char>(x >> 24);
  }
  return s;
}

// The lines of a data/ vector file, comments and blank lines skipped, split
// at blanks.
inline std::vector<std::vector<std::string>> ReadVectors(const std::string& name) {
  std::ifstream in(std::string(QN_TEST_DATA) + "/" + name);
  if (!in) throw std::runtime_error("test: missing vector file " + name);
  std::vector<std::vector<std::string>> rows;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    std::vector<std::string> row;
    std::string f;
    while (fields >> f) row.push_back(f);
    rows.push_back(row);
  }
  return rows;
}

// Runs a test body once with the AES instructions (when the processor has
// them) and once with the portable code, restoring the switch afterwards.
class FastPathGuard {
 public:
  explicit FastPathGuard(bool enabled) : saved_(container::FastPathEnabled()) {
    container::SetFastPathEnabled(enabled);
  }
  ~FastPathGuard() { container::SetFastPathEnabled(saved_); }
  FastPathGuard(const FastPathGuard&) = delete;
  FastPathGuard& operator=(const FastPathGuard&) = delete;

 private:
  bool saved_;
};

}  // namespace container_test
