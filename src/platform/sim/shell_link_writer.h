// Builds the bytes of a .lnk file as the system's link object saves it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/shell.h"
#include "platform/sim/shell_link_format.h"

namespace platform::sim {

// What the file system told about the target when the link was made; the
// header keeps a copy so the shell can find a moved target again.
struct LinkTargetFacts {
  uint32_t attributes = 0;
  uint64_t size = 0;
  uint64_t writeTime = 0;
};

// False, with `error` set, when a text is longer than the link object
// takes or the target is empty.
bool BuildShellLink(const ShellLinkData& link, const LinkTargetFacts& facts,
                    std::vector<uint8_t>* bytes, std::string* error);

}  // namespace platform::sim
