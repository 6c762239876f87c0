// A user-interface thread of its own on the sim. The sim keeps one queue
// and one virtual clock for all its user-interface threads: the thread's
// timers and posted work run in that one scheduler, interleaved with the
// main thread's in a fixed order, so a ten-second slide show passes in
// virtual seconds and every run goes the same way. Begin runs at once.
#pragma once

#include <memory>
#include <set>
#include <string>

#include "platform/sim/sim_ui.h"

namespace platform::sim {

class SimUiThread : public UiThread, public Ui {
 public:
  SimUiThread(SimUi& scheduler, UiThreadWork& work);
  ~SimUiThread() override;
  SimUiThread(const SimUiThread&) = delete;
  SimUiThread& operator=(const SimUiThread&) = delete;

  void Stop() override;
  bool Ended() const override { return ended_; }

  // The thread's own Ui.
  int RunMessageLoop() override;
  void PostQuit(int code) override;
  void SetTimer(TimerOwner* owner, uint32_t id, uint32_t milliseconds) override;
  void KillTimer(TimerOwner* owner, uint32_t id) override;
  void KillTimers(TimerOwner* owner) override;
  void Post(std::function<void()> work) override;
  void Send(std::function<void()> work) override;
  bool PumpUntil(const std::function<bool()>& done) override;
  bool AskWindowToClose(const std::string& className) override;
  bool FindTopLevelWindow(const std::string& className, const std::string& title) override;
  std::unique_ptr<UiThread> StartUiThread(UiThreadWork& work) override;
  std::unique_ptr<PacedWorker> StartPacedWorker(PacedStep step) override;
  int ShowMessageBox(const std::string& text, const std::string& caption, unsigned type) override;

 private:
  // The loop has ended: the thread's timers go, then its work's End.
  void Finish();

  SimUi& scheduler_;
  UiThreadWork& work_;
  std::set<TimerOwner*> owners_;  // whose timers die with the thread
  bool ended_ = false;
  // Posted work of the thread checks it: nothing runs for a thread that
  // has gone.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace platform::sim
