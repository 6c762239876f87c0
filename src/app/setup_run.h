// The whole setup run over one platform: what setup.exe's entry point and
// the sim's command line both call.
#pragma once

#include "platform/platform.h"

namespace app {

// Runs the setup in the current directory (the media folder) and returns the
// process exit code.
int RunSetup(platform::Platform& platform);

}  // namespace app
