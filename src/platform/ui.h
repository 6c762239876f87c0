// The user-interface thread: message loop, timers, hand-over from workers,
// message boxes.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace platform {

// Message box types and answers, as the system numbers them.
enum MessageBoxFlags : unsigned {
  kMbOk = 0x0,
  kMbOkCancel = 0x1,
  kMbAbortRetryIgnore = 0x2,
  kMbYesNoCancel = 0x3,
  kMbYesNo = 0x4,
  kMbRetryCancel = 0x5,
  kMbTypeMask = 0xF,
  kMbIconError = 0x10,
  kMbIconQuestion = 0x20,
  kMbIconExclamation = 0x30,
  kMbIconInformation = 0x40,
  kMbDefButton2 = 0x100,
  kMbDefButton3 = 0x200,
  kMbDefButtonMask = 0xF00,
};
enum DialogAnswer : int {
  kIdOk = 1,
  kIdCancel = 2,
  kIdAbort = 3,
  kIdRetry = 4,
  kIdIgnore = 5,
  kIdYes = 6,
  kIdNo = 7,
};

// The answer a box of this type gives when nobody presses a button: its
// default button.
int DefaultAnswer(unsigned type);

// Anything that owns numbered timers.
class TimerOwner {
 public:
  virtual ~TimerOwner() = default;
  virtual void OnTimer(uint32_t id) = 0;
};

class Ui;

// The work of a user-interface thread of its own: a window whose timers
// must keep firing while the main user-interface thread is busy.
class UiThreadWork {
 public:
  virtual ~UiThreadWork() = default;
  // Runs on the new thread before its message loop, with the thread's own
  // Ui: timers set there fire on that thread, windows made there belong to
  // it, and a PostQuit there ends the thread's loop.
  virtual void Begin(Ui& ui) = 0;
  // Runs on the thread once its loop has ended (it quit, or Stop asked it
  // to), when Begin ran: the place to destroy the thread's windows.
  virtual void End() = 0;
};

// A running user-interface thread; destroying it stops it.
class UiThread {
 public:
  virtual ~UiThread() = default;
  // Ends the thread's loop if it still runs and returns once End has run
  // and the thread is gone.
  virtual void Stop() = 0;
  // Whether the work has ended, by itself or stopped.
  virtual bool Ended() const = 0;
};

// A worker thread that does one step at a time and waits between steps; a
// stop cuts the wait short. Destroying it stops it.
class PacedWorker {
 public:
  virtual ~PacedWorker() = default;
  // Wakes the worker if it waits and returns once the thread has ended: no
  // step runs after Stop returns.
  virtual void Stop() = 0;
};
// One step of a paced worker: how long to wait before the next step, or
// nothing when the work is done.
using PacedStep = std::function<std::optional<uint32_t>()>;

class Ui {
 public:
  virtual ~Ui() = default;

  // Runs the message loop until PostQuit; returns the quit code.
  virtual int RunMessageLoop() = 0;
  virtual void PostQuit(int code) = 0;

  // Timers fire on the user-interface thread; setting an existing id again
  // restarts it.
  virtual void SetTimer(TimerOwner* owner, uint32_t id, uint32_t milliseconds) = 0;
  virtual void KillTimer(TimerOwner* owner, uint32_t id) = 0;
  // Drops every timer of an owner that is going away.
  virtual void KillTimers(TimerOwner* owner) = 0;

  // Runs work on the user-interface thread: Post returns at once, Send waits
  // until it has run. Both may be called from any thread.
  virtual void Post(std::function<void()> work) = 0;
  virtual void Send(std::function<void()> work) = 0;

  // Pumps messages on the user-interface thread until done() holds. Returns
  // false when a quit arrived first (the quit is kept for the outer loop).
  virtual bool PumpUntil(const std::function<bool()>& done) = 0;

  // Asks a top-level window of this class, if one exists, to close (WM_CLOSE
  // then WM_QUIT posted to it); returns whether one was found.
  virtual bool AskWindowToClose(const std::string& className) = 0;
  // Whether a top-level window with this class and title exists
  // (FindWindowA); an empty class or title matches any.
  virtual bool FindTopLevelWindow(const std::string& className, const std::string& title) = 0;

  // Worker threads announce themselves so that a waiting user-interface
  // thread knows more messages may come (the sim advances its clock only
  // when none is running).
  virtual void WorkerStarted() {}
  virtual void WorkerEnded() {}

  // Starts a user-interface thread of its own for `work`, which must outlive
  // the thread.
  virtual std::unique_ptr<UiThread> StartUiThread(UiThreadWork& work) = 0;

  // Starts a worker thread that runs `step` until it says it is done or is
  // stopped; the first step runs at once.
  virtual std::unique_ptr<PacedWorker> StartPacedWorker(PacedStep step) = 0;

  // A modal message box owned by no window; returns the button pressed.
  virtual int ShowMessageBox(const std::string& text, const std::string& caption,
                             unsigned type) = 0;
};

}  // namespace platform
