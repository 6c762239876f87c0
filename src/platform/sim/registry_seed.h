#pragma once

#include <string>

#include "platform/registry.h"

namespace platform::sim {

// A text value a new machine's registry starts with.
struct RegistrySeed {
  RegRoot root;
  std::string key;
  std::string name;
  std::string text;
};

}  // namespace platform::sim
