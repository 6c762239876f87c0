// The user-interface thread on Windows: the real message loop, with a
// hidden window that carries the timers and the work handed over from
// worker threads.
#pragma once

#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>

#include "platform/scripted_answers.h"
#include "platform/ui.h"

namespace platform::win32 {

// Sees every message of the loops before it is translated and dispatched
// (the pages' key handling and dialog navigation); true swallows it.
class MessageFilter {
 public:
  virtual ~MessageFilter() = default;
  virtual bool PreTranslate(void* msg) = 0;  // MSG*
};

// Unattended test runs name a file in QUILLON_PROMPT_LOG: every message box
// and dialog is written there (one line) and takes its default button
// instead of waiting for a click. False when no log is named.
bool LogPrompt(const std::string& text);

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
  void WorkerEnded() override;
  bool AskWindowToClose(const std::string& className) override;
  bool FindTopLevelWindow(const std::string& className, const std::string& title) override;
  std::unique_ptr<UiThread> StartUiThread(UiThreadWork& work) override;
  std::unique_ptr<PacedWorker> StartPacedWorker(PacedStep step) override;
  int ShowMessageBox(const std::string& text, const std::string& caption, unsigned type) override;

  void SetMessageFilter(MessageFilter* filter) { filter_ = filter; }
  // A scripted answer for message boxes (the autopilot); nothing lets the
  // box take its usual course.
  using PromptAnswerer = platform::PromptAnswerer;
  void SetPromptAnswerer(PromptAnswerer answerer) { answerer_ = std::move(answerer); }

  // Called by the hidden window's procedure.
  void FireTimer(uintptr_t timerId);

 private:
  void Dispatch(void* msg);

  void* sink_ = nullptr;  // HWND of the hidden window
  MessageFilter* filter_ = nullptr;
  PromptAnswerer answerer_;
  std::mutex mutex_;
  std::map<std::pair<TimerOwner*, uint32_t>, uintptr_t> timers_;
  std::map<uintptr_t, std::pair<TimerOwner*, uint32_t>> byId_;
  uintptr_t nextId_ = 1;
};

}  // namespace platform::win32
