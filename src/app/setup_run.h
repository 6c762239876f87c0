// The whole setup run over one platform: what setup.exe's entry point and
// the sim's command line both call.
#pragma once

#include "app/setup_options.h"
#include "platform/platform.h"

namespace app {

// Runs the setup in the current directory (the media folder) as the
// options ask and returns the process exit status: 0 installed, 1602
// cancelled, 1603 failed, 3010 installed with a restart still needed.
int RunSetup(platform::Platform& platform, const SetupOptions& options = {});

}  // namespace app
