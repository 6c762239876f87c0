// Flags of a setup run are 32-bit integers that hold 255 when set and 0 when
// clear; callers compare with 255 exactly. Every layer that reads or writes
// one takes the values from here.
#pragma once

#include <cstdint>

namespace platform {

inline constexpr int32_t kSet = 255;
inline constexpr int32_t kClear = 0;

}  // namespace platform
