// The maintenance program's run: the removal of an installed product asked
// for with confirmation and a result ("/R"), silently ("/S"), or offered
// beside a repair that starts the product's recorded setup again ("/M").
// The questions, the progress and the results are pages from layouts.
#pragma once

#include <functional>
#include <string>

#include "app/maintenance_command.h"
#include "app/maintenance_pages.h"
#include "engine/engine_log.h"
#include "platform/platform.h"

namespace app {

// Told of the pages when a run makes them, and told null before they go:
// whoever drives the pages (an autopilot) finds the page on screen there.
using MaintenancePagesHook = std::function<void(MaintenancePages*)>;

// The status of the run: 0 removed, 1602 cancelled, 1603 failed, 3010
// removed with a restart needed (a repair returns its setup's status).
// Each line of the removal goes to `log`.
int RunMaintenance(platform::Platform& platform, const MaintenanceCommand& command,
                   const engine::Logger& log, const MaintenancePagesHook& hook = {});

// Whether the path names the maintenance program (its file name, any case).
bool IsMaintenanceProgram(const std::string& path);

// A command line run as the shell runs it: a bare program name is looked
// for in the Windows folder, the system folder and the folders of PATH; the
// maintenance program runs here, any other program is started and waited
// for. Returns its status (1603 when it cannot start, 1639 for a bad
// maintenance command line, as the system's installer answers).
int RunCommandLine(platform::Platform& platform, const std::string& commandLine,
                   const engine::Logger& log, const MaintenancePagesHook& hook = {});

}  // namespace app
