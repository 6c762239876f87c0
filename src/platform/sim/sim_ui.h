// The user-interface thread of the sim: its own message queue and a virtual
// clock. When nothing is queued and no worker runs, the clock jumps to the
// next timer, so long waits cost nothing and every run goes the same way.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/scripted_answers.h"
#include "platform/ui.h"

namespace platform::sim {

// Exit status when the sim stops a run that cannot go on by itself.
constexpr int kExitSimStopped = 3;

class SimUi : public Ui {
 public:
  // Answers a prompt (message box or dialog) on behalf of the user; nothing
  // means "no answer scripted".
  using PromptAnswerer = platform::PromptAnswerer;
  // Ends the run when it cannot go on; never returns.
  using Stopper = std::function<void(const std::string& reason)>;

  SimUi();

  int RunMessageLoop() override;
  void PostQuit(int code) override;
  void SetTimer(TimerOwner* owner, uint32_t id, uint32_t milliseconds) override;
  void KillTimer(TimerOwner* owner, uint32_t id) override;
  void KillTimers(TimerOwner* owner) override;
  void Post(std::function<void()> work) override;
  void Send(std::function<void()> work) override;
  bool PumpUntil(const std::function<bool()>& done) override;
  void WorkerStarted() override;
  void WorkerEnded() override;
  bool AskWindowToClose(const std::string& className) override;
  bool FindTopLevelWindow(const std::string& className, const std::string& title) override;
  std::unique_ptr<UiThread> StartUiThread(UiThreadWork& work) override;
  std::unique_ptr<PacedWorker> StartPacedWorker(PacedStep step) override;
  int ShowMessageBox(const std::string& text, const std::string& caption, unsigned type) override;

  void SetPromptAnswerer(PromptAnswerer answerer) { answerer_ = std::move(answerer); }
  void SetStopper(Stopper stopper) { stopper_ = std::move(stopper); }
  // Other programs' windows present on the machine, each "CLASS" or
  // "CLASS|TITLE"; a close request is recorded through the reporter.
  void SetRunningWindows(std::vector<std::string> classes,
                         std::function<void(const std::string&)> reportClose) {
    runningWindows_ = std::move(classes);
    reportClose_ = std::move(reportClose);
  }
  // Shows a prompt the way every modal box does: printed, answered by the
  // answerer or by its default, and guarded against endless repetition.
  int Prompt(const std::string& caption, const std::string& text, unsigned type, int defaultAnswer);

  uint64_t NowMs() const { return clock_; }
  // Timers set and not yet killed, of every owner.
  size_t TimerCount() {
    std::lock_guard<std::mutex> lock(mutex_);
    return timers_.size();
  }
  static constexpr int kMaxRepeatedPrompts = 100;

 private:
  struct Timer {
    uint32_t interval;
    uint64_t due;
    uint64_t order;  // timers due together fire in the order they were set
  };
  using TimerKey = std::pair<TimerOwner*, uint32_t>;

  // Runs one queued item or one timer; false when nothing could be done.
  bool DispatchOne();
  [[noreturn]] void Stop(const std::string& reason);

  std::thread::id uiThread_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::function<void()>> queue_;
  std::map<TimerKey, Timer> timers_;
  uint64_t clock_ = 0;
  uint64_t timerOrder_ = 0;
  int workers_ = 0;
  std::optional<int> quit_;
  PromptAnswerer answerer_;
  Stopper stopper_;
  std::vector<std::string> runningWindows_;
  std::function<void(const std::string&)> reportClose_;
  std::string lastPrompt_;
  int repeats_ = 0;
};

}  // namespace platform::sim
