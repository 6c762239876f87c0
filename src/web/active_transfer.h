// The download in progress, if any, as the user-interface thread sees it:
// when the user cancels, it stops the transfer's reads and waits until the
// worker has deleted its partial file and closed its handles.
#pragma once

#include <atomic>
#include <mutex>

#include "platform/http.h"
#include "platform/ui.h"

namespace web {

class ActiveTransfer {
 public:
  // The worker: a transfer starts and ends (its handles closed).
  void Begin();
  void End();
  // The worker: the answer whose reads a stop breaks; null lets it go.
  void Attach(platform::HttpResponse* response);
  void Detach() { Attach(nullptr); }

  bool Running() const { return running_.load(); }
  // The user-interface thread, after the cancel flag is set: breaks a read
  // that waits and dispatches messages until the transfer has ended.
  void StopAndWait(platform::Ui& ui);

 private:
  std::mutex mutex_;
  platform::HttpResponse* response_ = nullptr;
  bool stopRequested_ = false;
  std::atomic<bool> running_{false};
};

}  // namespace web
