/*
 * Runs the sim's user-interface thread as a single-threaded message loop. Posted work runs first,
 * in order. Only when none is queued and no worker thread runs does the earliest timer fire, on a
 * virtual clock that jumps straight to its due time. Workers bracket their lives with
 * WorkerStarted and WorkerEnded, so the loop knows when waiting on real time can help. When
 * nothing is left that could post work or a quit, or a worker stays silent past kStallLimit, Stop
 * ends the run with a reason. An unanswered prompt that repeats too often stops the run as well.
 */
#include "platform/sim/sim_ui.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <future>

#include "platform/sim/sim_paced_worker.h"
#include "platform/sim/sim_ui_thread.h"
#include "platform/windows_text.h"

namespace platform::sim {

namespace {
// With no queued work, no timer and no worker nothing can ever happen; a
// worker that has gone quiet this long is treated the same way.
constexpr auto kStallLimit = std::chrono::seconds(120);
}  // namespace

// The constructing thread becomes the UI thread that Send compares against.
SimUi::SimUi() : uiThread_(std::this_thread::get_id()) {}

void SimUi::Stop(const std::string& reason) {
  if (stopper_) stopper_(reason);
  std::fprintf(stderr, "quillon-setup: %s\n", reason.c_str());
  std::fflush(nullptr);
  // _Exit skips destructors and exit handlers, which is why every stream is flushed just before.
  std::_Exit(kExitSimStopped);
}

void SimUi::PostQuit(int code) {
  std::lock_guard<std::mutex> lock(mutex_);
  // The first quit code is kept until RunMessageLoop or PumpUntil consumes it.
  if (!quit_) quit_ = code;
  wake_.notify_all();
}

void SimUi::SetTimer(TimerOwner* owner, uint32_t id, uint32_t milliseconds) {
  std::lock_guard<std::mutex> lock(mutex_);
  // The system raises a zero interval to its minimum.
  uint32_t interval = milliseconds == 0 ? 10 : milliseconds;
  // Setting an existing id replaces that timer. Its due counts from the virtual clock, so a clock
  // of 500 with 100 ms gives a due of 600.
  timers_[{owner, id}] = Timer{interval, clock_ + interval, timerOrder_++};
  wake_.notify_all();
}

void SimUi::KillTimer(TimerOwner* owner, uint32_t id) {
  std::lock_guard<std::mutex> lock(mutex_);
  timers_.erase({owner, id});
}

void SimUi::KillTimers(TimerOwner* owner) {
  std::lock_guard<std::mutex> lock(mutex_);
  for (auto it = timers_.begin(); it != timers_.end();)
    it = it->first.first == owner ? timers_.erase(it) : std::next(it);
}

void SimUi::Post(std::function<void()> work) {
  std::lock_guard<std::mutex> lock(mutex_);
  queue_.push_back(std::move(work));
  wake_.notify_all();
}

void SimUi::Send(std::function<void()> work) {
  // On the UI thread the work runs at once, since waiting there would block the only thread that
  // drains the queue.
  if (std::this_thread::get_id() == uiThread_) {
    work();
    return;
  }
  std::promise<void> done;
  auto finished = done.get_future();
  // done is captured by reference; it outlives the posted work because this thread waits on
  // finished until set_value runs.
  Post([&] {
    work();
    done.set_value();
  });
  finished.wait();
}

void SimUi::WorkerStarted() {
  std::lock_guard<std::mutex> lock(mutex_);
  ++workers_;
}

void SimUi::WorkerEnded() {
  std::lock_guard<std::mutex> lock(mutex_);
  --workers_;
  wake_.notify_all();
}

bool SimUi::DispatchOne() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    if (!queue_.empty()) {
      auto work = std::move(queue_.front());
      queue_.pop_front();
      // The lock is released before the work runs, so the work can post, set timers or quit.
      lock.unlock();
      work();
      return true;
    }
    // A quit is acted on only once the queue is empty.
    if (quit_) return false;
    if (workers_ == 0) break;
    // A worker runs: real time passes until it posts or ends.
    if (!wake_.wait_for(lock, kStallLimit,
                        [&] { return !queue_.empty() || quit_ || workers_ == 0; }))
      Stop("a worker thread stopped reporting; the run is stuck");
  }
  // Timers fire only when the queue is empty and no worker runs, so virtual time never moves while
  // real work is pending.
  if (timers_.empty()) return false;
  auto next = timers_.begin();
  for (auto it = timers_.begin(); it != timers_.end(); ++it) {
    // The earliest due wins, and ties go to the lower order. For example, two timers due at 600
    // fire in the order they were set or last fired.
    if (it->second.due < next->second.due ||
        (it->second.due == next->second.due && it->second.order < next->second.order))
      next = it;
  }
  clock_ = std::max(clock_, next->second.due);
  // The timer is rescheduled before it fires, so OnTimer may kill or reset it. Its fresh order
  // puts it behind timers that share the same due.
  next->second.due = clock_ + next->second.interval;
  next->second.order = timerOrder_++;
  TimerKey key = next->first;
  lock.unlock();
  // Called without the lock, so the owner can set or kill timers.
  key.first->OnTimer(key.second);
  return true;
}

int SimUi::RunMessageLoop() {
  for (;;) {
    if (!DispatchOne()) {
      std::lock_guard<std::mutex> lock(mutex_);
      if (quit_) {
        int code = *quit_;
        // The quit is consumed, so a later loop runs until a new PostQuit.
        quit_.reset();
        return code;
      }
      // Nothing queued, no timer, no worker: nobody can ever post a quit.
      break;
    }
  }
  Stop("the run is idle with no window, timer or worker left to end it");
}

bool SimUi::PumpUntil(const std::function<bool()>& done) {
  while (!done()) {
    if (!DispatchOne()) {
      std::lock_guard<std::mutex> lock(mutex_);
      if (quit_) return false;
      // done is checked once more, since another thread may have satisfied it after the last
      // dispatch.
      if (done()) return true;
      break;
    }
  }
  if (done()) return true;
  Stop("a wait can never end: nothing is left that could finish it");
}

int SimUi::Prompt(const std::string& caption, const std::string& text, unsigned type,
                  int defaultAnswer) {
  std::fprintf(stderr, "[%s] %s\n", caption.c_str(), text.c_str());
  std::optional<int> answer;
  if (answerer_) answer = answerer_(caption, text, type);
  if (answer) {
    lastPrompt_.clear();
    repeats_ = 0;
    return *answer;
  }
  std::string key = caption + '\n' + text;
  // Counts consecutive unanswered showings of the same caption and text. An answer resets the
  // count, and a different prompt restarts it at 1.
  repeats_ = key == lastPrompt_ ? repeats_ + 1 : 1;
  lastPrompt_ = key;
  if (repeats_ >= kMaxRepeatedPrompts)
    Stop("the same prompt was shown " + std::to_string(kMaxRepeatedPrompts) +
         " times in a row without an answer: [" + caption + "] " + text);
  return defaultAnswer;
}

namespace {

// A running window's entry: "CLASS" or "CLASS|TITLE".
std::string ClassOf(const std::string& entry) {
  // With no bar, the whole entry is the class.
  return entry.substr(0, entry.find('|'));
}
std::string TitleOf(const std::string& entry) {
  const size_t bar = entry.find('|');
  return bar == std::string::npos ? std::string() : entry.substr(bar + 1);
}

}  // namespace

bool SimUi::FindTopLevelWindow(const std::string& className, const std::string& title) {
  // The system compares both without regard to case.
  for (const std::string& entry : runningWindows_)
    if ((className.empty() || SameName(ClassOf(entry), className)) &&
        (title.empty() || SameName(TitleOf(entry), title)))
      return true;
  return false;
}

bool SimUi::AskWindowToClose(const std::string& className) {
  for (auto it = runningWindows_.begin(); it != runningWindows_.end(); ++it) {
    // The class is matched exactly here, with case, unlike FindTopLevelWindow.
    if (ClassOf(*it) != className) continue;
    // The loop returns right after erase, so only the first window of the class closes and the
    // erased iterator is not used again.
    runningWindows_.erase(it);  // it takes the hint and goes away
    if (reportClose_) reportClose_(className);
    return true;
  }
  return false;
}

std::unique_ptr<UiThread> SimUi::StartUiThread(UiThreadWork& work) {
  return std::make_unique<SimUiThread>(*this, work);
}

std::unique_ptr<PacedWorker> SimUi::StartPacedWorker(PacedStep step) {
  return std::make_unique<SimPacedWorker>(*this, std::move(step));
}

int SimUi::ShowMessageBox(const std::string& text, const std::string& caption, unsigned type) {
  // The box's default answer for its type is what an unanswered prompt returns.
  return Prompt(caption, text, type, DefaultAnswer(type));
}

}  // namespace platform::sim
