// The removal of an installed product: its uninstall log undone, then its
// Uninstall key and uninstall folder removed. The maintenance program that
// the Uninstall key names runs this; it leaves itself in place, since other
// products use it too.
#pragma once

#include <string>

#include "engine/engine_log.h"
#include "engine/installation_undo.h"
#include "platform/platform.h"

namespace engine {

// The statuses of the maintenance program, as the system's installers use
// them.
enum RemovalStatus : int {
  kRemovalDone = 0,
  kRemovalCancelled = 1602,
  kRemovalFailed = 1603,
  kRemovalRestartNeeded = 3010,
};

struct RemovalOutcome {
  int status = kRemovalFailed;
  UndoReport report;
};

// Whether the product has an uninstall log or an Uninstall key to remove.
bool ProductRegistered(platform::Platform& platform, const std::string& productCode);

// Removes the product. A failed removal keeps the Uninstall key and the log,
// so it can be tried again; a log the reader had to cut is a failure too.
RemovalOutcome RemoveProduct(platform::Platform& platform, const std::string& productCode,
                             const Logger& log);

}  // namespace engine
