/*
 * Lets the user-interface thread abort the worker's current response and wait for the worker: the
 * response pointer and the stop flag change only under the mutex, so an abort cannot meet a
 * response being detached.
 */
#include "web/active_transfer.h"

namespace web {

void ActiveTransfer::Begin() {
  std::lock_guard<std::mutex> lock(mutex_);
  // Clears a stop left from an earlier transfer so it does not abort this one.
  stopRequested_ = false;
  running_.store(true);
}

void ActiveTransfer::End() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    response_ = nullptr;
  }
  running_.store(false);
}

void ActiveTransfer::Attach(platform::HttpResponse* response) {
  std::lock_guard<std::mutex> lock(mutex_);
  response_ = response;
  if (response_ != nullptr && stopRequested_) response_->Abort();
}

void ActiveTransfer::StopAndWait(platform::Ui& ui) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!running_.load()) return;
    stopRequested_ = true;
    if (response_ != nullptr) response_->Abort();
  }
  ui.PumpUntil([this] { return !running_.load(); });
}

}  // namespace web
