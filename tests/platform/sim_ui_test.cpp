/*
 * Tests the simulated UI layer on its virtual clock: timers fire in time order without real
 * waiting, worker threads hand work over to the pumping loop, and a stopper callback is called
 * when a loop or a repeated unanswered prompt could never end. Every test builds its own SimUi.
 * Tests that expect a stop install a stopper that throws Stopped, so the stuck call unwinds into
 * EXPECT_THROW. Real elapsed time is checked against one second to show that virtual seconds pass
 * without sleeping.
 */
#include "platform/sim/sim_ui.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

using platform::sim::SimUi;

namespace {

// Thrown by the tests' stoppers with the stop reason, so a call that would never end can be caught
// by EXPECT_THROW.
struct Stopped : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Logs each firing as (virtual ms, timer id). Firing timer 4 kills that timer and posts quit code
// 7, which RunMessageLoop then returns.
class Recorder : public platform::TimerOwner {
 public:
  Recorder(SimUi& ui, std::vector<std::pair<uint64_t, uint32_t>>& log) : ui_(ui), log_(log) {}
  void OnTimer(uint32_t id) override {
    log_.push_back({ui_.NowMs(), id});
    if (id == 4) {
      ui_.KillTimer(this, 4);
      ui_.PostQuit(7);
    }
  }

 private:
  SimUi& ui_;
  std::vector<std::pair<uint64_t, uint32_t>>& log_;
};

}  // namespace

TEST(SimUi, VirtualClockFiresTimersInOrderWithoutWaiting) {
  SimUi ui;
  std::vector<std::pair<uint64_t, uint32_t>> log;
  Recorder owner(ui, log);
  ui.SetTimer(&owner, 1, 1000);
  ui.SetTimer(&owner, 4, 4500);
  auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(ui.RunMessageLoop(), 7);
  // Under one real second for 4.5 virtual seconds, so the clock jumped instead of waiting.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
  // Timer 1 ticks every second until timer 4 ends the loop at 4.5 s.
  ASSERT_EQ(log.size(), 5u);
  EXPECT_EQ(log[0], (std::pair<uint64_t, uint32_t>{1000, 1}));
  // Timer 1 is never killed, yet no tick at 5000 appears, because the loop ended at 4500.
  EXPECT_EQ(log[3], (std::pair<uint64_t, uint32_t>{4000, 1}));
  EXPECT_EQ(log[4], (std::pair<uint64_t, uint32_t>{4500, 4}));
}

TEST(SimUi, WorkersHandOverAndTheWaitPumps) {
  SimUi ui;
  int fromWorker = 0;
  bool finished = false;
  // The worker is announced before its thread starts and signed off only after its 50 Send calls
  // and its final Post.
  ui.WorkerStarted();
  std::thread worker([&] {
    for (int i = 0; i < 50; ++i) ui.Send([&] { ++fromWorker; });
    ui.Post([&] { finished = true; });
    ui.WorkerEnded();
  });
  EXPECT_TRUE(ui.PumpUntil([&] { return finished; }));
  worker.join();
  // Checked after join: every one of the 50 sent calls ran.
  EXPECT_EQ(fromWorker, 50);
}

TEST(SimUi, UnansweredPromptRepeatedEndlesslyStopsTheRun) {
  SimUi ui;
  ui.SetStopper([](const std::string& reason) { throw Stopped(reason); });
  // Each of the first kMaxRepeatedPrompts - 1 identical boxes with no answerer returns the default
  // button, Retry for a retry/cancel box; the next identical one calls the stopper.
  for (int i = 0; i < SimUi::kMaxRepeatedPrompts - 1; ++i)
    EXPECT_EQ(ui.ShowMessageBox("Disk 2?", "Setup", platform::kMbRetryCancel), platform::kIdRetry);
  EXPECT_THROW(ui.ShowMessageBox("Disk 2?", "Setup", platform::kMbRetryCancel), Stopped);
}

TEST(SimUi, AnsweredOrVaryingPromptsDoNotCountAsALoop) {
  SimUi ui;
  ui.SetStopper([](const std::string& reason) { throw Stopped(reason); });
  // Texts that alternate never repeat back to back, so 300 boxes pass without a stop.
  for (int i = 0; i < 300; ++i)
    ui.ShowMessageBox(i % 2 ? "a" : "b", "Setup", platform::kMbOk);  // alternating texts
  ui.SetPromptAnswerer(
      [](const std::string&, const std::string&, unsigned) { return platform::kIdNo; });
  // Once an answerer is set, its answer is returned each time and identical prompts no longer
  // count toward a stop.
  for (int i = 0; i < 300; ++i)
    EXPECT_EQ(ui.ShowMessageBox("Restart now?", "Setup", platform::kMbYesNo), platform::kIdNo);
}

TEST(SimUi, ALoopWithNothingLeftToEndItStops) {
  SimUi ui;
  ui.SetStopper([](const std::string& reason) { throw Stopped(reason); });
  // With no timer, post or worker pending, both the loop and a wait whose condition never holds
  // call the stopper instead of blocking.
  EXPECT_THROW(ui.RunMessageLoop(), Stopped);
  EXPECT_THROW(ui.PumpUntil([] { return false; }), Stopped);
}

namespace {

// A thread's work that ticks every 300 ms, leaves its timer set and quits
// its loop from inside the third tick.
class Ticker : public platform::UiThreadWork, public platform::TimerOwner {
 public:
  Ticker(SimUi& clock, std::vector<std::string>& log) : clock_(clock), log_(log) {}
  void Begin(platform::Ui& ui) override {
    ui_ = &ui;
    ui.SetTimer(this, 1, 300);
  }
  void OnTimer(uint32_t) override {
    // Raised only for the span of the tick, so End can log whether it ran inside a timer callback;
    // the expected "end" shows it ran after the quitting tick returned.
    inTimer_ = true;
    log_.push_back("tick " + std::to_string(clock_.NowMs()));
    if (++ticks_ == 3) ui_->PostQuit(0);
    inTimer_ = false;
  }
  void End() override { log_.push_back(inTimer_ ? "end inside a tick" : "end"); }

 private:
  SimUi& clock_;
  std::vector<std::string>& log_;
  platform::Ui* ui_ = nullptr;
  int ticks_ = 0;
  bool inTimer_ = false;
};

}  // namespace

TEST(SimUi, ThreadsAndPacedWorkersRunOnTheVirtualClock) {
  SimUi ui;
  std::vector<std::string> log;
  Ticker ticker(ui, log);
  auto start = std::chrono::steady_clock::now();
  std::unique_ptr<platform::UiThread> thread = ui.StartUiThread(ticker);
  int steps = 0;
  std::unique_ptr<platform::PacedWorker> worker = ui.StartPacedWorker([&] {
    log.push_back("step " + std::to_string(ui.NowMs()));
    // Returns the delay to the next step: 250 ms while fewer than 100 steps have run.
    return std::optional<uint32_t>(++steps < 100 ? 250 : 0);
  });
  // The thread ends after the message that quit it; its timer, left set,
  // goes with it. The worker is stopped between two steps.
  ui.PumpUntil([&] { return thread->Ended(); });
  // Ticks at 300, 600 and 900 and steps at 0, 250, 500 and 750 interleave; the third tick quits
  // the thread, so the clock stands at 900.
  EXPECT_EQ(ui.NowMs(), 900u);
  worker->Stop();
  bool later = false;
  struct Later : platform::TimerOwner {
    bool* flag;
    void OnTimer(uint32_t) override { *flag = true; }
  } alarm;
  alarm.flag = &later;
  // This alarm moves the clock 2000 ms further; the log gains no step and no tick in that span, so
  // the stopped worker and the ended thread's timer are both gone.
  ui.SetTimer(&alarm, 1, 2000);
  ui.PumpUntil([&] { return later; });
  ui.KillTimers(&alarm);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
  EXPECT_EQ(log, (std::vector<std::string>{"step 0", "step 250", "tick 300", "step 500", "tick 600",
                                           "step 750", "tick 900", "end"}));
  // Zero after the alarm's KillTimers, which includes the timer the thread left set.
  EXPECT_EQ(ui.TimerCount(), 0u);
}

TEST(DefaultAnswer, IsTheDefaultButtonOfEachBoxType) {
  using namespace platform;
  // With no default-button flag the first button is the answer; kMbDefButton2 or kMbDefButton3
  // pick the second or third, and icon flags do not change it.
  EXPECT_EQ(DefaultAnswer(kMbOk), kIdOk);
  EXPECT_EQ(DefaultAnswer(kMbYesNo), kIdYes);
  EXPECT_EQ(DefaultAnswer(kMbYesNo | kMbDefButton2), kIdNo);
  EXPECT_EQ(DefaultAnswer(kMbAbortRetryIgnore | kMbDefButton3), kIdIgnore);
  EXPECT_EQ(DefaultAnswer(kMbRetryCancel | kMbIconExclamation), kIdRetry);
  EXPECT_EQ(DefaultAnswer(kMbYesNoCancel | kMbDefButton3), kIdCancel);
}
