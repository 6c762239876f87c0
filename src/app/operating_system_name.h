// The short name of the running release that the frame keeps for the run
// ("98", "98SE", "ME", "NT4", "2000", "XP", "NET", "VIS" or empty), from
// the version record collected once for it and the operating-system probe.
#pragma once

#include "app/run_context.h"

namespace app {

void ReadOperatingSystemName(RunContext& run);

}  // namespace app
