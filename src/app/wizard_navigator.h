// What the stages of a run ask of the main frame itself: the moves between
// pages and the end of the run. Everything else they need is in the run
// context.
#pragma once

#include <string>

namespace app {

class WizardNavigator {
 public:
  virtual ~WizardNavigator() = default;

  virtual void ShowNextPage() = 0;
  // "complete.lcd" after the last page, or after an aborted installation.
  virtual void ShowCompletePage() = 0;
  // "3rdparty.lcd" after the installation; timer 2 installs the merge
  // modules.
  virtual void ShowMergeModulesPage() = 0;
  // Finish: the completion page's button, or the end of a hidden run.
  virtual void RunFinishing() = 0;
  // The conditions bound to a page or moment of the run that have not
  // fired yet, with their actions.
  virtual void RunConditionsBoundTo(const std::string& name) = 0;
  // The file actions bound to a page or moment that are still to run, or
  // every one of them.
  virtual void RunFileActionsBoundTo(const std::string& name) = 0;
  virtual void RunAllFileActions() = 0;
  // The frame closes itself a moment later (timer 4).
  virtual void EndRunSoon() = 0;
};

}  // namespace app
