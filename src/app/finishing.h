// Finishing: the merge modules installed between the progress page and the
// completion page, and what Finish does before the program closes (the
// product or its readme started, the restart question, the run folder
// removed, timer 4).
#pragma once

#include <string>

#include "app/run_context.h"
#include "app/wizard_navigator.h"
#include "pages/page_driver.h"

namespace app {

class Finishing {
 public:
  // `boxes` gives the restart question its language texts.
  Finishing(RunContext& run, WizardNavigator& wizard, pages::IPageDriver& boxes)
      : run_(run), wizard_(wizard), boxes_(boxes) {}

  // Frame timer 2, once "3rdparty.lcd" is shown: every applicable
  // MERGEMODULES entry, then the next page.
  void InstallMergeModules();
  // Finish on the completion page, or the end of a hidden run.
  void Finish();
  // Deletes the run folder unless merge modules or finish actions still
  // need it.
  void RemoveRunFolder();
  // A web address is opened and not waited for; a program is started with
  // its parameters and waited for while the pages keep pumping.
  void RunProgramAndWait(const std::string& program, const std::string& parameters);
  // A whole command line, waited for the same way; one that cannot start
  // is skipped.
  void RunCommandAndWait(const std::string& command);

  // MERGEMODULES entries read at most.
  static constexpr int kMaxMergeModules = 1000;

 private:
  // The merge-module package beside the setup, preferred over the one in
  // SupportFiles; empty when there is none.
  std::string MergeModulePackage() const;
  void AskForRestart();

  RunContext& run_;
  WizardNavigator& wizard_;
  pages::IPageDriver& boxes_;
};

}  // namespace app
