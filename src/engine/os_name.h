// The short name of the running Windows release that scripts test against,
// and the operating-system mask carried by every installed file.
#pragma once

#include <string>

#include "platform/system.h"

namespace engine {

// "98", "98SE", "ME", "NT4", "2000", "XP", "NET" (5.2), "VIS" (6.x), or
// empty for any other system.
std::string OsNameFor(const platform::VersionInfo& version);

// Mask bits, one per release; bit 1 stands for every system.
enum OsMaskBit : int {
  kOsAny = 1,
  kOs98 = 2,
  kOs98SE = 4,
  kOsME = 8,
  kOsNT4 = 16,
  kOs2000 = 32,
  kOsXP = 64,
  kOsNET = 128,
  kOsVIS = 256,
};

// 0 and exactly 255 match every system; otherwise true when one of the nine
// bits set in the mask stands for `osName` (or is bit 1).
bool OsMaskMatches(int mask, const std::string& osName);

}  // namespace engine
