// Rolling back an installation that did not finish (a vital file, a full
// disk, a damaged cabinet, a service answered Abort, the user's cancel, or
// a run that was killed): what its uninstall log lists so far is undone, so
// the machine ends as it was. The product's own uninstaller is not run and
// REMOVEALL is not applied: both are for a finished installation, and the
// folder may hold an earlier version's files.
#pragma once

#include <string>

#include "engine/engine_log.h"
#include "engine/installation_undo.h"
#include "platform/platform.h"

namespace engine {

// Undoes the log at `logPath` and, when nothing failed, removes the
// uninstall folder that holds it. `installFolder` widens the removal scope
// to the folder the run installed into; empty, the first folder the log
// lists is taken (a killed run's, whose folder nobody recorded).
UndoReport RollBackInstallation(platform::Platform& platform, const std::string& logPath,
                                const std::string& uninstallFolder,
                                const std::string& installFolder, const Logger& log);

}  // namespace engine
