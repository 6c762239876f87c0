// The rights check before the wizard: a script that demands administrator
// rights (APPINFO a7 "Yes") stops on a machine that gave no Program Files
// folder at all.
#pragma once

#include "app/run_context.h"
#include "pages/page_driver.h"

namespace app {

// 1 to go on; 0 after the refusal was shown in the setup's error box.
int CheckInstallRights(RunContext& run, pages::IPageDriver& boxes);

}  // namespace app
