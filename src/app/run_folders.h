// The folders of a run: where Windows, the setup and the theme are, and the
// name of the private run folder under the temporary folder.
#pragma once

#include "app/setup_state.h"
#include "platform/platform.h"

namespace app {

// Fills the folder members in their fixed order and prepares the theme
// folder when it was absent at start.
void PrepareRunFolders(platform::Platform& platform, SetupState& state);

// Moves every "^!" file of the setup folder into the theme folder under its
// name with each "^!" removed.
void PrepareThemeFolder(platform::Platform& platform, const SetupState& state);

}  // namespace app
