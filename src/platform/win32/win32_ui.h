// The user-interface thread on Windows: the real message loop, with a
// hidden window that carries the timers and the work handed over from
// worker threads.
#pragma once

#include <map>
#include <mutex>

#include "platform/ui.h"

namespace platform::win32 {

class Win32Ui : public Ui {
 public:
  Win32Ui();
  ~Win32Ui() override;

  int RunMessageLoop() override;
  void PostQuit(int code) override;
  void SetTimer(TimerOwner* owner, uint32_t id, uint32_t milliseconds) override;
  void KillTimer(TimerOwner* owner, uint32_t id) override;
  void KillTimers(TimerOwner* owner) override;
  void Post(std::function<void()> work) override;
  void Send(std::function<void()> work) override;
  bool PumpUntil(const std::function<bool()>& done) override;
  bool AskWindowToClose(const std::string& className) override;
  int ShowMessageBox(const std::string& text, const std::string& caption, unsigned type) override;

  // Called by the hidden window's procedure.
  void FireTimer(uintptr_t timerId);

 private:
  void* sink_ = nullptr;  // HWND of the hidden window
  std::mutex mutex_;
  std::map<std::pair<TimerOwner*, uint32_t>, uintptr_t> timers_;
  std::map<uintptr_t, std::pair<TimerOwner*, uint32_t>> byId_;
  uintptr_t nextId_ = 1;
};

}  // namespace platform::win32
