// How a setup run ended, as its exit status tells a deployment tool. The
// numbers are the ones deployment tools already read from installers.
#pragma once

#include <functional>
#include <mutex>
#include <string>

#include "engine/product_removal.h"

namespace app {

// The same numbers the maintenance program ends with.
enum ExitStatus : int {
  kExitInstalled = engine::kRemovalDone,
  kExitCancelled = engine::kRemovalCancelled,
  kExitFailed = engine::kRemovalFailed,
  kExitRestartNeeded = engine::kRemovalRestartNeeded,
};

// The run's outcome, kept as it happens. A failure outranks a cancel, which
// outranks a restart still needed; of equal rank the first reason stays,
// since later ones are usually its consequences. Safe from any thread.
class RunOutcome {
 public:
  // Told of every reason given, kept or outranked, with the status it
  // stands for: the run log writes each one as it happens.
  using Listener = std::function<void(int status, const std::string& why)>;
  void SetListener(Listener listener) { listener_ = std::move(listener); }

  void Fail(const std::string& why) { Note(kExitFailed, why); }
  void Cancel(const std::string& why) { Note(kExitCancelled, why); }
  void NeedRestart(const std::string& why) { Note(kExitRestartNeeded, why); }

  int status() const;
  std::string reason() const;
  bool installed() const;
  // "Exit status 1603: why", or "Exit status 0: installed".
  std::string Summary() const;

 private:
  static int Rank(int status);
  void Note(int status, const std::string& why);

  mutable std::mutex lock_;
  Listener listener_;
  int status_ = kExitInstalled;
  std::string reason_;
};

}  // namespace app
