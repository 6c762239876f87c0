/*
 * SimUiThread gives started work a Ui of its own that forwards everything to the one SimUi
 * scheduler, so it has no loop, queue or clock of its own. Begin runs from the constructor, and
 * End runs once, from Finish. Finish is reached by Stop, by the destructor, or by a posted quit.
 * The thread records every owner whose timers it set, so Finish can kill them. A shared alive
 * flag, copied into each posted closure, keeps queued work from reaching the object after it is
 * destroyed.
 */
#include "platform/sim/sim_ui_thread.h"

namespace platform::sim {

SimUiThread::SimUiThread(SimUi& scheduler, UiThreadWork& work)
    : scheduler_(scheduler), work_(work) {
  // Begin runs before the constructor returns, so the work may already call this object's Ui
  // methods; all members are initialised by then.
  work_.Begin(*this);
}

SimUiThread::~SimUiThread() {
  // Stop runs End at most once, because ended_ is checked; the alive flag is cleared only after
  // End has run.
  Stop();
  *alive_ = false;
}

void SimUiThread::Stop() {
  if (!ended_) Finish();
}

void SimUiThread::Finish() {
  ended_ = true;
  for (TimerOwner* owner : owners_) scheduler_.KillTimers(owner);
  owners_.clear();
  work_.End();
}

int SimUiThread::RunMessageLoop() {
  // The thread's loop is the scheduler's; its work never runs one itself.
  return 0;
}

void SimUiThread::PostQuit(int) {
  // As WM_QUIT does, the loop ends after the message being handled: the
  // work may be inside its own timer now.
  scheduler_.Post([this, alive = alive_] {
    // alive is checked first because the thread may be gone; ended_ stops a second End when Stop
    // already ran before this quit was dispatched.
    if (*alive && !ended_) Finish();
  });
}

void SimUiThread::SetTimer(TimerOwner* owner, uint32_t id, uint32_t milliseconds) {
  // Once the loop has ended, new timers are dropped, so nothing fires for finished work.
  if (ended_) return;
  owners_.insert(owner);
  scheduler_.SetTimer(owner, id, milliseconds);
}

void SimUiThread::KillTimer(TimerOwner* owner, uint32_t id) {
  // The owner stays in owners_, so Finish still calls KillTimers for it.
  scheduler_.KillTimer(owner, id);
}

void SimUiThread::KillTimers(TimerOwner* owner) {
  owners_.erase(owner);
  scheduler_.KillTimers(owner);
}

void SimUiThread::Post(std::function<void()> work) {
  scheduler_.Post([work = std::move(work), alive = alive_] {
    if (*alive) work();
  });
}

void SimUiThread::Send(std::function<void()> work) {
  // Unlike Post, sent work is passed on without the alive guard.
  scheduler_.Send(std::move(work));
}

bool SimUiThread::PumpUntil(const std::function<bool()>& done) {
  return scheduler_.PumpUntil(done);
}

bool SimUiThread::AskWindowToClose(const std::string& className) {
  return scheduler_.AskWindowToClose(className);
}

bool SimUiThread::FindTopLevelWindow(const std::string& className, const std::string& title) {
  return scheduler_.FindTopLevelWindow(className, title);
}

std::unique_ptr<UiThread> SimUiThread::StartUiThread(UiThreadWork& work) {
  // The new thread is owned by the caller, not by this one, so this thread's Finish does not stop
  // it.
  return scheduler_.StartUiThread(work);
}

std::unique_ptr<PacedWorker> SimUiThread::StartPacedWorker(PacedStep step) {
  return scheduler_.StartPacedWorker(std::move(step));
}

int SimUiThread::ShowMessageBox(const std::string& text, const std::string& caption,
                                unsigned type) {
  return scheduler_.ShowMessageBox(text, caption, type);
}

}  // namespace platform::sim
