// For whom the product is installed: every user of the machine or only the
// current one. The customer page's radio buttons decide it when the user
// moves on; the start menu, desktop and the other shell folders that exist
// both ways follow the choice.
#pragma once

#include "app/run_context.h"

namespace app {

// Nothing changes when the choice is the one already made.
void ApplyAllUsersChoice(RunContext& run, bool anyone);

}  // namespace app
