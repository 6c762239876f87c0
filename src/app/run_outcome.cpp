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
  if (Rank(status) <= Rank(status_)) return;
  status_ = status;
  reason_ = why;
}

}  // namespace app
