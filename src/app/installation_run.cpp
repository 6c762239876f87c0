#include "app/installation_run.h"

#include "app/error_question.h"
#include "engine/harbor_meeting.h"

namespace app {

engine::EngineRunState MakeEngineRunState(const RunContext& run) {
  const SetupState& s = run.state;
  engine::EngineRunState engineState;
  engineState.folders = run.folders;
  engineState.variables = run.variables;
  engineState.conditions = run.conditions;
  engineState.scriptFile = s.scriptFile;
  engineState.dataScriptFile = s.dataScriptFile;
  engineState.runFolderName = s.runFolderName;
  engineState.previewMode = s.previewMode;
  engineState.diskImageMedia = s.diskImageMedia;
  engineState.payload = run.PayloadMedia();
  engineState.skipToEnd = s.skipToEnd;
  engineState.keepTemporaryFiles = s.keepTemporaryFiles;
  engineState.features = &run.features;
  if (run.MinimalChosen()) {
    const FeatureTable* features = &run.features;
    engineState.inChosenSetupType = [features](const std::string& name) {
      return features->InMinimalList(name);
    };
  }
  engineState.userCancelled = [&run] { return run.UserCancelled(); };
  engineState.transfer = &run.transfer;
  return engineState;
}

int RunInstallation(RunContext& run, engine::EngineProgress* page, WizardNavigator& wizard,
                    engine::EngineActions actions) {
  SetupState& s = run.state;
  if (engine::UsesHarborMeetingFolder(run.folders.productName, s.noProgramFilesValue == kSet))
    run.folders.installDir = engine::kHarborMeetingFolder;

  int32_t skipToEnd;
  {
    engine::CQNEngine engine(run.platform, MakeEngineRunState(run), page,
                             [&run](const std::string& text) { run.LogEvent(text); });
    engine.SetErrorQuestion(MakeErrorQuestion(run));
    // The engine's own actions stay unless the caller replaces them.
    if (actions.shortcuts || actions.iniEntries || actions.associations || actions.environment ||
        actions.services)
      engine.SetActions(std::move(actions));
    engine.StartCopyNow();
    skipToEnd = engine.skipToEnd();
  }
  s.skipToEnd = skipToEnd;

  run.LogEvent("f1");
  if (s.skipToEnd == kSet) {
    wizard.ShowCompletePage();
    return 0;
  }
  run.LogEvent("f2");
  if (s.mergeModulesPending == kSet) {
    wizard.ShowMergeModulesPage();
    s.mergeModulesPending = kClear;
    return 1;
  }
  run.LogEvent("f3");
  if (s.hiddenRun == kHiddenRunStarted) {
    wizard.RunFinishing();
  } else {
    run.LogEvent("f4");
    wizard.ShowNextPage();
    run.LogEvent("f5");
  }
  return 1;
}

}  // namespace app
