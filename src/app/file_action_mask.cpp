/*
 * Decides from an entry's mask whether a file action or merge module may run on the named system.
 */
#include "app/file_action_mask.h"

namespace app {

bool FileActionMaskAllows(int mask, const std::string& osName) {
  static const struct {
    int bit;
    const char* name;
  } kBits[] = {{128, "98"}, {64, "98SE"}, {32, "ME"}, {16, "NT4"},
               {8, "2000"}, {4, "XP"},    {2, "NET"}, {1, "VIS"}};
  // Only a clear bit whose name matches refuses the entry; for example, mask 251 clears bit 4 and
  // so refuses "XP".
  for (const auto& b : kBits)
    if ((mask & b.bit) == 0 && osName == b.name) return false;
  return true;
}

}  // namespace app
