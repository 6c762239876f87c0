// The one error type of the authoring tool: every refusal and every I/O
// failure carries a message that says what was being done and on which file.
#pragma once

#include <stdexcept>
#include <string>

namespace pack {

class PackError : public std::runtime_error {
 public:
  explicit PackError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace pack
