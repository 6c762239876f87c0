#include "app/installation_run.h"

#include "app/error_question.h"
#include "engine/harbor_meeting.h"
#include "pages/cancel_setup.h"

namespace app {

namespace {

// The question about an earlier run of the product that was killed; a
// hidden run has nobody to ask and rolls it back.
std::function<bool()> KilledRunQuestion(const RunContext& run) {
  if (run.state.hiddenRun != kClear) return {};
  const platform::Platform* p = &run.platform;
  const std::string name = run.folders.productName;
  return [p, name] {
    return p->ui.ShowMessageBox(
               "An earlier installation of " + name +
                   " did not finish. Its files must be removed before it can be installed "
                   "again.\r\n\r\nDo you want to remove them now? No ends the setup without "
                   "installing.",
               pages::kSetupCaption,
               platform::kMbYesNo | platform::kMbIconQuestion) == platform::kIdYes;
  };
}

}  // namespace

std::function<void(const std::string&)> NobodyToInsertDisks(RunContext& run) {
  if (!run.options.silent) return {};
  return [&run](const std::string& prompt) {
    std::string text = prompt;
    for (char& c : text)
      if (c == '\r' || c == '\n') c = ' ';
    const std::string why = "A disk was asked for and a silent run cannot wait for one: " + text;
    run.log.Line(why);
    run.LogEvent(why);
    // From the extraction's worker, while the user-interface thread only
    // pumps its wait: nothing else notes an outcome meanwhile.
    run.outcome.Fail(why);
  };
}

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
  engineState.rollBackKilledRun = KilledRunQuestion(run);
  SetupLog* log = &run.log;
  engineState.actionLog = [log](const std::string& line) { log->Line(line); };
  return engineState;
}

int RunInstallation(RunContext& run, engine::EngineProgress* page, WizardNavigator& wizard,
                    engine::EngineActions actions) {
  SetupState& s = run.state;
  if (engine::UsesHarborMeetingFolder(run.folders.productName, s.noProgramFilesValue == kSet))
    run.folders.installDir = engine::kHarborMeetingFolder;

  int32_t skipToEnd;
  std::string problem;
  {
    engine::EngineRunState engineState = MakeEngineRunState(run);
    engineState.nobodyToAsk = NobodyToInsertDisks(run);
    if (engineState.rollBackKilledRun) {
      // Keeping the earlier run's files is the person's choice: nothing is
      // installed, and the run says it was cancelled.
      engineState.rollBackKilledRun = [&run, ask = std::move(engineState.rollBackKilledRun)] {
        if (ask()) return true;
        run.outcome.Cancel(
            "the user kept the files of an earlier installation that did not "
            "finish; nothing was installed");
        return false;
      };
    }
    engine::CQNEngine engine(run.platform, std::move(engineState), page,
                             [&run](const std::string& text) { run.LogEvent(text); });
    engine.SetErrorQuestion(MakeErrorQuestion(run));
    // The engine's own actions stay unless the caller replaces them.
    if (actions.shortcuts || actions.iniEntries || actions.associations || actions.environment ||
        actions.services)
      engine.SetActions(std::move(actions));
    engine.StartCopyNow();
    skipToEnd = engine.skipToEnd();
    problem = engine.problem();
  }
  s.skipToEnd = skipToEnd;

  run.LogEvent("f1");
  if (s.skipToEnd == kSet) {
    if (run.UserCancelled()) {
      run.outcome.Cancel("the user cancelled the installation");
    } else if (run.outcome.installed()) {
      // The engine rolled back what it had made.
      run.outcome.Fail("the installation was aborted" +
                       (problem.empty() ? std::string() : ": " + problem));
    }
    // Nobody is there to read a completion page in a silent run.
    if (run.options.silent)
      wizard.EndRunSoon();
    else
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
