// The engine's setup-error question shown as the setup's own error box:
// Retry (the default), Ignore and Cancel, labelled from "setuperror.lcd".
#pragma once

#include "app/run_context.h"
#include "engine/engine.h"

namespace app {

// Asked on the installation worker; the box runs on the user-interface
// thread. Mode 1 answers 1 Retry, 2 Ignore or 3 Cancel; mode 255 shows
// the message with Cancel alone and answers 3.
engine::ErrorQuestion MakeErrorQuestion(RunContext& run);

}  // namespace app
