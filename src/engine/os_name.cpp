/*
 * Names the running Windows release from its version record and tests a file's operating-system
 * mask against such a name; the mask's table uses the same strings that OsNameFor produces.
 */
#include "engine/os_name.h"

namespace engine {

std::string OsNameFor(const platform::VersionInfo& v) {
  // The 98 family carries the version in the high word of the build number.
  const uint32_t build = v.build & 0xFFFF;
  const bool nt = v.platformId == platform::kPlatformWindowsNT;
  std::string name;
  // A later row overrides an earlier one.
  if (v.major == 4 && v.minor == 10 && build < 2183) name = "98";
  if (v.major == 4 && v.minor == 10 && build >= 2183) name = "98SE";
  if (v.major == 4 && v.minor == 90) name = "ME";
  if (v.major == 4 && v.minor == 0) name = "NT4";
  if (v.major == 5 && v.minor == 0) name = "2000";
  if (nt && v.major == 5 && v.minor == 1) name = "XP";
  if (nt && v.major == 5 && v.minor == 2) name = "NET";
  if (nt && v.major == 6) name = "VIS";
  return name;
}

bool OsMaskMatches(int mask, const std::string& osName) {
  // Only the exact value 255 takes this shortcut; 511, which also sets the VIS bit, goes through
  // the table.
  if (mask == 0 || mask == 255) return true;
  static const struct {
    int bit;
    const char* name;
  } kBits[] = {
      {kOsVIS, "VIS"}, {kOsNET, "NET"}, {kOsXP, "XP"},     {kOs2000, "2000"},
      {kOsNT4, "NT4"}, {kOsME, "ME"},   {kOs98SE, "98SE"}, {kOs98, "98"},
  };
  for (const auto& b : kBits)
    if ((mask & b.bit) != 0 && osName == b.name) return true;
  // Bit 1 matches any name, including the empty name of an unknown system.
  return (mask & kOsAny) != 0;
}

}  // namespace engine
