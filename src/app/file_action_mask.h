// The operating-system mask of file actions and merge modules: each clear
// bit names a system the entry must not run on.
#pragma once

#include <string>

namespace app {

// Bits from 128 down to 1: "98", "98SE", "ME", "NT4", "2000", "XP", "NET",
// "VIS". A system none of them names always passes; 255 passes every one.
bool FileActionMaskAllows(int mask, const std::string& osName);

}  // namespace app
