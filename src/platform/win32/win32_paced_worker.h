// A paced worker on Windows: a real thread that waits between its steps on
// a waitable timer or its stop event, so a stop wakes it at once.
#pragma once

#include <atomic>
#include <thread>

#include "platform/ui.h"

namespace platform::win32 {

class Win32PacedWorker : public PacedWorker {
 public:
  explicit Win32PacedWorker(PacedStep step);
  ~Win32PacedWorker() override;
  Win32PacedWorker(const Win32PacedWorker&) = delete;
  Win32PacedWorker& operator=(const Win32PacedWorker&) = delete;

  void Stop() override;

 private:
  void Run();

  PacedStep step_;
  void* stopEvent_ = nullptr;  // manual-reset HANDLE
  std::atomic<bool> stopped_{false};
  std::thread thread_;
};

}  // namespace platform::win32
