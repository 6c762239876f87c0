// Reads a .lnk file back: every length and offset is checked against the
// bytes at hand, so a damaged or hostile file gives a clear refusal.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/sim/shell_link_format.h"

namespace platform::sim {

bool ParseShellLink(const uint8_t* data, size_t size, ShellLinkFile* link, std::string* error);

}  // namespace platform::sim
