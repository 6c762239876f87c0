// Which file positions go to a progress bar. Every report is a hand-over
// to the user-interface thread; one per file made those hand-overs cost more
// than copying the files when the processor is busy. The bar moves in at
// most `steps` steps over the run, always from the first file on, so a run
// of few files still shows each one.
#pragma once

#include <cstdint>

namespace archive {

class ProgressSteps {
 public:
  explicit ProgressSteps(int total, int steps = 100) : total_(total), steps_(steps) {}

  // True when the position `index` starts a step not reported yet.
  bool Due(int index) {
    const int64_t step = total_ > steps_ ? static_cast<int64_t>(index) * steps_ / total_
                                         : static_cast<int64_t>(index);
    if (step == last_) return false;
    last_ = step;
    return true;
  }

 private:
  int total_;
  int steps_;
  int64_t last_ = -1;
};

}  // namespace archive
