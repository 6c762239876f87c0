// Finishing: the merge modules installed between the progress page and the
// completion page, and what Finish does before the program closes (the
// product or its readme started, the restart question, the run folder
// removed, timer 4).
#pragma once

#include <string>

namespace app {

class CMainFrame;

class Finishing {
 public:
  explicit Finishing(CMainFrame& frame) : frame_(frame) {}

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
  std::string Read(const std::string& section, const std::string& key) const;
  // The merge-module package beside the setup, preferred over the one in
  // SupportFiles; empty when there is none.
  std::string MergeModulePackage() const;
  void AskForRestart();

  CMainFrame& frame_;
};

}  // namespace app
