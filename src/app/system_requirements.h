// The SYSTEM section's requirements against the machine, before the
// wizard: operating systems, memory, screen, colour depth and processor.
// The first one not met is shown with its message of the language file's
// REQ section (or the built-in one) and the run ends.
#pragma once

#include "app/run_context.h"
#include "pages/page_driver.h"

namespace app {

// 1 when every stated requirement is met; 0 after showing the message of
// the first one that is not, in the setup's error box (`boxes` gives it
// its language texts). A script without a SYSTEM section states none.
int CheckSystemRequirements(RunContext& run, pages::IPageDriver& boxes);

}  // namespace app
