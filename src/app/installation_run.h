// The installation run: the run context handed to a fresh install engine
// when the progress page starts it, and what the wizard does when the
// engine returns.
#pragma once

#include <functional>
#include <string>

#include "app/run_context.h"
#include "app/wizard_navigator.h"
#include "engine/engine.h"

namespace app {

// The engine's copy of the run state.
engine::EngineRunState MakeEngineRunState(const RunContext& run);

// For the disk prompts of a silent run: a log line and a failed outcome
// instead of a box nobody answers. None in a run with a person.
std::function<void(const std::string&)> NobodyToInsertDisks(RunContext& run);

// Runs the installation through a fresh CQNEngine, reporting to `page`
// (the progress page), and moves the wizard on. 1, or 0 when the run was
// diverted to the completion page.
int RunInstallation(RunContext& run, engine::EngineProgress* page, WizardNavigator& wizard,
                    engine::EngineActions actions = {});

}  // namespace app
