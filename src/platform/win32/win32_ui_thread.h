// A user-interface thread of its own on Windows: a real thread with its own
// message loop and its own hidden timer window, so its windows are painted
// and its timers fire while the main thread is busy.
#pragma once

#include <atomic>
#include <mutex>
#include <thread>

#include "platform/ui.h"

namespace platform::win32 {

class Win32Ui;

class Win32UiThread : public UiThread {
 public:
  explicit Win32UiThread(UiThreadWork& work);
  ~Win32UiThread() override;
  Win32UiThread(const Win32UiThread&) = delete;
  Win32UiThread& operator=(const Win32UiThread&) = delete;

  void Stop() override;
  bool Ended() const override { return ended_; }

 private:
  void Run();

  UiThreadWork& work_;
  std::mutex mutex_;
  Win32Ui* ui_ = nullptr;  // the thread's, while its loop may run
  bool stopAsked_ = false;
  std::atomic<bool> ended_{false};
  std::thread thread_;
};

}  // namespace platform::win32
