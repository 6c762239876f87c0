// A paced worker on the sim. Like the sim's user-interface threads, its
// steps run in the one scheduler and its waits are timers on the virtual
// clock: an animation of ten seconds plays in no time, every frame at its
// virtual moment, and a stop is final at once.
#pragma once

#include "platform/sim/sim_ui.h"

namespace platform::sim {

class SimPacedWorker : public PacedWorker, public TimerOwner {
 public:
  SimPacedWorker(SimUi& scheduler, PacedStep step);
  ~SimPacedWorker() override;
  SimPacedWorker(const SimPacedWorker&) = delete;
  SimPacedWorker& operator=(const SimPacedWorker&) = delete;

  void Stop() override;
  void OnTimer(uint32_t id) override;

 private:
  void RunStep();

  SimUi& scheduler_;
  PacedStep step_;
  bool stopped_ = false;
};

}  // namespace platform::sim
