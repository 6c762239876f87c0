/*
 * Runs the step once at construction, then again after each wait it returns, as a one-shot timer
 * on the SimUi scheduler. A step returning nothing, or a Stop, ends the worker for good.
 */
#include "platform/sim/sim_paced_worker.h"

namespace platform::sim {

namespace {
constexpr uint32_t kTimerStep = 1;
}

SimPacedWorker::SimPacedWorker(SimUi& scheduler, PacedStep step)
    : scheduler_(scheduler), step_(std::move(step)) {
  RunStep();
}

SimPacedWorker::~SimPacedWorker() {
  Stop();
}

void SimPacedWorker::Stop() {
  stopped_ = true;
  scheduler_.KillTimers(this);
}

void SimPacedWorker::RunStep() {
  if (stopped_) return;
  const std::optional<uint32_t> wait = step_();
  if (!wait || stopped_) {
    stopped_ = true;
    return;
  }
  scheduler_.SetTimer(this, kTimerStep, *wait);
}

void SimPacedWorker::OnTimer(uint32_t id) {
  scheduler_.KillTimer(this, id);
  RunStep();
}

}  // namespace platform::sim
