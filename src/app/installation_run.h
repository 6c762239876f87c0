// The installation run: the frame's state handed to a fresh install engine
// when the progress page starts it, and what the wizard does when the
// engine returns. The pages that follow belong to the page sequence, so
// they come in as calls.
#pragma once

#include <functional>
#include <string>

#include "app/features.h"
#include "app/setup_state.h"
#include "engine/condition_record.h"
#include "engine/engine.h"
#include "engine/folder_set.h"
#include "engine/script_variables.h"
#include "platform/platform.h"

namespace app {

struct InstallationInputs {
  platform::Platform& platform;
  SetupState& state;
  engine::FolderSet& folders;  // the frame's folders, with the pages' changes
  const engine::ScriptVariables& variables;
  const engine::ConditionTable& conditions;
  const FeatureTable& features;
  engine::EngineProgress* page;  // the progress page
  std::function<void(const std::string&)> logEvent;
  std::function<bool()> userCancelled;  // the user-cancelled flag, if any
};

// The steps after the run; each may be empty.
struct InstallationFollowUps {
  std::function<void()> showCompletePage;      // the run was aborted
  std::function<void()> showMergeModulesPage;  // "3rdparty.lcd", then timer 2
  std::function<void()> runFinishing;          // a hidden run finishes at once
  std::function<void()> showNextPage;          // normally the completion page
};

// The engine's copy of the run state.
engine::EngineRunState MakeEngineRunState(const InstallationInputs& inputs);

// Runs the installation through a fresh CQNEngine and moves the wizard on.
// 1, or 0 when the run was diverted to the completion page.
int RunInstallation(InstallationInputs inputs, const InstallationFollowUps& next,
                    engine::EngineActions actions = {});

}  // namespace app
