#include "app/installation_run.h"

namespace app {

namespace {

const char kHarborMeeting[] = "Harbor Meeting";
const char kHarborMeetingFolder[] = "C:\\Harbor Meeting";

}  // namespace

engine::EngineRunState MakeEngineRunState(const InstallationInputs& inputs) {
  const SetupState& s = inputs.state;
  engine::EngineRunState run;
  run.folders = inputs.folders;
  run.variables = inputs.variables;
  run.conditions = inputs.conditions;
  run.scriptFile = s.scriptFile;
  run.dataScriptFile = s.dataScriptFile;
  run.runFolderName = s.runFolderName;
  run.previewMode = s.previewMode;
  run.diskImageMedia = s.diskImageMedia;
  run.splitBuild = s.splitBuild;
  run.decryptedPayload = s.decryptedPayload;
  run.skipToEnd = s.skipToEnd;
  run.features = &inputs.features;
  if (s.setupTypeChoice == kSetupTypeMinimal) {
    const FeatureTable* features = &inputs.features;
    run.inChosenSetupType = [features](const std::string& name) {
      return features->InMinimalList(name);
    };
  }
  run.userCancelled = inputs.userCancelled;
  return run;
}

int RunInstallation(InstallationInputs inputs, const InstallationFollowUps& next,
                    engine::EngineActions actions) {
  SetupState& s = inputs.state;
  auto log = [&](const std::string& text) {
    if (inputs.logEvent) inputs.logEvent(text);
  };
  if (s.product.productName == kHarborMeeting && s.noProgramFilesValue == kSet)
    s.product.publishedInstallDir = kHarborMeetingFolder;
  s.product.installDir = s.product.publishedInstallDir;
  if (!s.product.installDir.empty()) inputs.folders.installDir = s.product.installDir;

  int32_t skipToEnd;
  {
    engine::CQNEngine engine(inputs.platform, MakeEngineRunState(inputs), inputs.page,
                             inputs.logEvent);
    // The engine's own actions stay unless the caller replaces them.
    if (actions.shortcuts || actions.iniEntries || actions.associations || actions.environment ||
        actions.services)
      engine.SetActions(std::move(actions));
    engine.StartCopyNow();
    skipToEnd = engine.skipToEnd();
  }
  s.skipToEnd = skipToEnd;

  log("f1");
  if (s.skipToEnd == kSet) {
    if (next.showCompletePage) next.showCompletePage();
    return 0;
  }
  log("f2");
  if (s.mergeModulesPending == kSet) {
    if (next.showMergeModulesPage) next.showMergeModulesPage();
    s.mergeModulesPending = kClear;
    return 1;
  }
  log("f3");
  if (s.hiddenRun == kHiddenRunStarted) {
    if (next.runFinishing) next.runFinishing();
  } else {
    log("f4");
    if (next.showNextPage) next.showNextPage();
    log("f5");
  }
  return 1;
}

}  // namespace app
