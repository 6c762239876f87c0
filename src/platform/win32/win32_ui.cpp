/*
 * Runs the user-interface plumbing on a hidden message-only window: work posted from any thread
 * and timers both arrive as messages to it and run on the thread that created the Win32Ui and
 * pumps its messages. Timers are keyed by owner and id, mapped under a mutex to a numeric
 * window-timer id, and routed back to the owner's OnTimer when WM_TIMER arrives. Both message
 * loops go through Dispatch, so an installed filter sees each message first. Message boxes may be
 * answered by a script or logged to a file instead of shown.
 */
#include "platform/win32/win32_ui.h"

#include <windows.h>

#include <cstdio>

#include "platform/win32/win32_paced_worker.h"
#include "platform/win32/win32_ui_thread.h"

namespace platform::win32 {

namespace {

constexpr UINT kRunWork = WM_APP + 1;
constexpr char kSinkClass[] = "QuillonUiSink";

// Posted and sent work carry a heap-allocated std::function in lParam; the procedure runs it and
// then deletes it.
LRESULT CALLBACK SinkProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == kRunWork) {
    auto* work = reinterpret_cast<std::function<void()>*>(lParam);
    (*work)();
    delete work;
    return 0;
  }
  if (message == WM_TIMER) {
    // GWLP_USERDATA holds the owning Win32Ui, stored right after the window is made; a timer
    // arriving while it is still null is dropped.
    auto* ui = reinterpret_cast<Win32Ui*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
    if (ui) ui->FireTimer(wParam);
    return 0;
  }
  return DefWindowProcA(hwnd, message, wParam, lParam);
}

HWND Sink(void* handle) {
  return static_cast<HWND>(handle);
}

}  // namespace

// Returns false when QUILLON_PROMPT_LOG is unset or too long for the buffer, and true otherwise,
// even if the file could not be opened, so a set variable alone switches boxes to their defaults.
bool LogPrompt(const std::string& text) {
  char log[MAX_PATH + 1];
  DWORD n = GetEnvironmentVariableA("QUILLON_PROMPT_LOG", log, sizeof log);
  if (n == 0 || n >= sizeof log) return false;
  HANDLE file = CreateFileA(log, FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                            OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file != INVALID_HANDLE_VALUE) {
    std::string line = text + "\n";
    DWORD written = 0;
    WriteFile(file, line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
    CloseHandle(file);
  }
  return true;
}

Win32Ui::Win32Ui() {
  WNDCLASSA wc{};
  wc.lpfnWndProc = SinkProc;
  wc.hInstance = GetModuleHandleA(nullptr);
  wc.lpszClassName = kSinkClass;
  RegisterClassA(&wc);
  // HWND_MESSAGE makes a message-only window: never shown, it receives only messages sent or
  // posted to it.
  HWND hwnd = CreateWindowExA(0, kSinkClass, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, wc.hInstance,
                              nullptr);
  SetWindowLongPtrA(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  sink_ = hwnd;
}

Win32Ui::~Win32Ui() {
  if (sink_) DestroyWindow(Sink(sink_));
}

int Win32Ui::RunMessageLoop() {
  MSG msg;
  while (GetMessageA(&msg, nullptr, 0, 0) > 0) Dispatch(&msg);
  // When GetMessageA returns 0 the message is WM_QUIT, whose wParam is the code given to PostQuit;
  // an error return of -1 also ends the loop.
  return static_cast<int>(msg.wParam);
}

void Win32Ui::PostQuit(int code) {
  PostQuitMessage(code);
}

// One owner and id keep one timer id, so calling again restarts that timer with the new period
// rather than adding another; a new pair takes its id from nextId_. The window call is made after
// the lock is released.
void Win32Ui::SetTimer(TimerOwner* owner, uint32_t id, uint32_t milliseconds) {
  uintptr_t timerId;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = timers_.find({owner, id});
    if (it != timers_.end()) {
      timerId = it->second;
    } else {
      timerId = nextId_++;
      timers_[{owner, id}] = timerId;
      byId_[timerId] = {owner, id};
    }
  }
  ::SetTimer(Sink(sink_), timerId, milliseconds, nullptr);
}

void Win32Ui::KillTimer(TimerOwner* owner, uint32_t id) {
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = timers_.find({owner, id});
  if (it == timers_.end()) return;
  ::KillTimer(Sink(sink_), it->second);
  byId_.erase(it->second);
  timers_.erase(it);
}

void Win32Ui::KillTimers(TimerOwner* owner) {
  std::lock_guard<std::mutex> lock(mutex_);
  for (auto it = timers_.begin(); it != timers_.end();) {
    if (it->first.first == owner) {
      ::KillTimer(Sink(sink_), it->second);
      byId_.erase(it->second);
      it = timers_.erase(it);
    } else {
      ++it;
    }
  }
}

// The target is copied out under the lock and OnTimer runs after its release, so OnTimer may
// itself set or kill timers without deadlocking on mutex_; a timer killed after its WM_TIMER was
// queued finds no entry and is ignored.
void Win32Ui::FireTimer(uintptr_t timerId) {
  std::pair<TimerOwner*, uint32_t> target;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = byId_.find(timerId);
    if (it == byId_.end()) return;
    target = it->second;
  }
  target.first->OnTimer(target.second);
}

void Win32Ui::Post(std::function<void()> work) {
  auto* heap = new std::function<void()>(std::move(work));
  // If posting fails the work never reaches the window procedure, so it is freed here instead.
  if (!PostMessageA(Sink(sink_), kRunWork, 0, reinterpret_cast<LPARAM>(heap))) delete heap;
}

void Win32Ui::Send(std::function<void()> work) {
  auto* heap = new std::function<void()>(std::move(work));
  // Returns only after the window's thread has run the work; the window procedure frees it.
  SendMessageA(Sink(sink_), kRunWork, 0, reinterpret_cast<LPARAM>(heap));
}

bool Win32Ui::PumpUntil(const std::function<bool()>& done) {
  // Waits at most 50 ms per pass so done is checked again even when no message arrives;
  // WorkerEnded posts an empty job to end a wait sooner.
  while (!done()) {
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (msg.message == WM_QUIT) {
        PostQuitMessage(static_cast<int>(msg.wParam));  // keep it for the outer loop
        return false;
      }
      Dispatch(&msg);
    }
  }
  return true;
}

void Win32Ui::WorkerEnded() {
  // A thread waiting in PumpUntil for this worker wakes now rather than at
  // the end of its wait.
  Post([] {});
}

void Win32Ui::Dispatch(void* message) {
  MSG* msg = static_cast<MSG*>(message);
  // filter_ may be null; when its PreTranslate returns true the message is consumed and neither
  // translated nor dispatched.
  if (filter_ && filter_->PreTranslate(msg)) return;
  TranslateMessage(msg);
  DispatchMessageA(msg);
}

bool Win32Ui::AskWindowToClose(const std::string& className) {
  HWND window = FindWindowA(className.c_str(), nullptr);
  if (window == nullptr) return false;
  // The posted WM_QUIT ends the message loop of the thread that owns the window even if the window
  // ignores WM_CLOSE.
  PostMessageA(window, WM_CLOSE, 0, 0);
  PostMessageA(window, WM_QUIT, 0, 0);
  return true;
}

bool Win32Ui::FindTopLevelWindow(const std::string& className, const std::string& title) {
  // An empty class name or title matches any, so with both empty any top-level window counts.
  return FindWindowA(className.empty() ? nullptr : className.c_str(),
                     title.empty() ? nullptr : title.c_str()) != nullptr;
}

std::unique_ptr<UiThread> Win32Ui::StartUiThread(UiThreadWork& work) {
  return std::make_unique<Win32UiThread>(work);
}

std::unique_ptr<PacedWorker> Win32Ui::StartPacedWorker(PacedStep step) {
  return std::make_unique<Win32PacedWorker>(std::move(step));
}

int Win32Ui::ShowMessageBox(const std::string& text, const std::string& caption, unsigned type) {
  // Unattended test runs name a file in QUILLON_PROMPT_LOG: every box is
  // written there and takes its default button instead of waiting for a click.
  // A scripted run's answers come first; a box the script does not answer
  // takes its default, as on the sim, rather than wait for a hand.
  if (answerer_) {
    std::optional<int> answer = answerer_(caption, text, type);
    // The prompt is recorded either way: in the log file when QUILLON_PROMPT_LOG names one,
    // otherwise on stderr.
    if (!LogPrompt("[" + caption + "] " + text))
      std::fprintf(stderr, "[%s] %s\n", caption.c_str(), text.c_str());
    return answer ? *answer : DefaultAnswer(type);
  }
  // A real box appears only when there is neither an answerer nor a log variable.
  if (LogPrompt("[" + caption + "] " + text)) return DefaultAnswer(type);
  return MessageBoxA(nullptr, text.c_str(), caption.c_str(), type);
}

}  // namespace platform::win32
