// The installation mode of APPINFO a26: a new installation may first remove
// the previous version silently (a29), an upgrade installs into the folder
// of the previous version, found through its uninstall registration (a27
// "Auto-Detect") or a registry value the script names (a28).
#pragma once

#include "app/run_context.h"

namespace app {

// 1 to go on; 0 after telling the user that the previous version of an
// upgrade was not found.
int HandleInstallMode(RunContext& run);

}  // namespace app
