// The script's VARIABLES, looked up on the target machine once when the
// setup starts: registry and INI values, web texts, and whether a file,
// folder or window exists.
#pragma once

#include "app/run_context.h"

namespace app {

// A value found on the machine is cut to the system's 255-byte buffer.
constexpr size_t kMaxVariableValue = 255;

// Fills the run's variable table from the VARIABLES section. The table
// holds 50 entries; the rest are left out with a log line. The please-wait
// box is up while a file search or a web fetch runs.
void ResolveVariables(RunContext& run);

}  // namespace app
