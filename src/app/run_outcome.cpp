/*
 * Keeps the most severe exit status under a mutex, ranked failure 3, cancel 2, restart 1, anything
 * else 0. The listener is called after the lock is released, so it can read the outcome back
 * without blocking.
 */
#include "app/run_outcome.h"

namespace app {

int RunOutcome::Rank(int status) {
  switch (status) {
    case kExitFailed:
      return 3;
    case kExitCancelled:
      return 2;
    case kExitRestartNeeded:
      return 1;
    default:
      return 0;
  }
}

void RunOutcome::Note(int status, const std::string& why) {
  {
    std::lock_guard<std::mutex> hold(lock_);
    // The rank must be strictly greater, so a second reason of the same rank leaves the first one
    // in place.
    if (Rank(status) > Rank(status_)) {
      status_ = status;
      reason_ = why;
    }
  }
  if (listener_) listener_(status, why);
}

int RunOutcome::status() const {
  std::lock_guard<std::mutex> hold(lock_);
  return status_;
}

std::string RunOutcome::reason() const {
  std::lock_guard<std::mutex> hold(lock_);
  return reason_;
}

bool RunOutcome::installed() const {
  const int now = status();
  return now == kExitInstalled || now == kExitRestartNeeded;
}

std::string RunOutcome::Summary() const {
  std::lock_guard<std::mutex> hold(lock_);
  return "Exit status " + std::to_string(status_) + ": " +
         (reason_.empty() ? std::string("installed") : reason_);
}

}  // namespace app
