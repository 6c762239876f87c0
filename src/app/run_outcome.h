// How a setup run ended, as its exit status tells a deployment tool. The
// numbers are the ones deployment tools already read from installers.
#pragma once

#include <string>

namespace app {

enum ExitStatus : int {
  kExitInstalled = 0,
  kExitCancelled = 1602,
  kExitFailed = 1603,
  kExitRestartNeeded = 3010,
};

// The run's outcome, kept as it happens. A failure outranks a cancel, which
// outranks a restart still needed; of equal rank the first reason stays,
// since later ones are usually its consequences.
class RunOutcome {
 public:
  void Fail(const std::string& why) { Note(kExitFailed, why); }
  void Cancel(const std::string& why) { Note(kExitCancelled, why); }
  void NeedRestart(const std::string& why) { Note(kExitRestartNeeded, why); }

  int status() const { return status_; }
  const std::string& reason() const { return reason_; }
  bool installed() const { return status_ == kExitInstalled || status_ == kExitRestartNeeded; }

 private:
  static int Rank(int status);
  void Note(int status, const std::string& why);

  int status_ = kExitInstalled;
  std::string reason_;
};

}  // namespace app
