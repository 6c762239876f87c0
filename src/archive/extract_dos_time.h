// The DOS date and time that cabinet entries carry, as a file time.
#pragma once

#include <cstdint>

#include "platform/files.h"

namespace archive {

// Date: bits 9-15 years since 1980, 5-8 month, 0-4 day. Time: bits 11-15
// hour, 5-10 minute, 0-4 seconds / 2. False for a date or time that cannot
// exist (month 13, 30 February, 24:00, 62 seconds), as the system refuses it.
bool DosStampToFileTime(uint16_t date, uint16_t time, platform::FileTime* out);

}  // namespace archive
