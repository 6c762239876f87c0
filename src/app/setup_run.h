// The whole setup run over one platform: what setup.exe's entry point and
// the sim's command line both call.
#pragma once

#include "app/setup_options.h"
#include "platform/platform.h"

namespace app {

// Runs the setup in the current directory (the media folder) as the
// command line's options ask and returns the process exit code.
int RunSetup(platform::Platform& platform, const SetupOptions& options = {});

}  // namespace app
