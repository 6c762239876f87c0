// The folders of a run: where Windows, the setup and the theme are, and the
// name of the private run folder under the temporary folder.
#pragma once

#include "app/run_context.h"

namespace app {

// Fills the machine's base folders and the run's folders in their fixed
// order and prepares the theme folder when it was absent at start.
void PrepareRunFolders(RunContext& run);

// Moves every "^!" file of the setup folder into the theme folder under its
// name with each "^!" removed.
void PrepareThemeFolder(RunContext& run);

}  // namespace app
