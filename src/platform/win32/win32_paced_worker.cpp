#include "platform/win32/win32_paced_worker.h"

#include <objbase.h>
#include <windows.h>

namespace platform::win32 {

Win32PacedWorker::Win32PacedWorker(PacedStep step) : step_(std::move(step)) {
  stopEvent_ = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  thread_ = std::thread([this] { Run(); });
}

Win32PacedWorker::~Win32PacedWorker() {
  Stop();
  if (stopEvent_) CloseHandle(stopEvent_);
}

void Win32PacedWorker::Run() {
  // The steps decode pictures with the OLE loader.
  const HRESULT com = CoInitialize(nullptr);
  HANDLE timer = CreateWaitableTimerA(nullptr, TRUE, nullptr);
  while (!stopped_) {
    const std::optional<uint32_t> wait = step_();
    if (!wait || stopped_) break;
    if (!timer || !stopEvent_) {
      // Without the system's objects there is no cutting a wait short: stop
      // rather than sleep through a stop.
      break;
    }
    LARGE_INTEGER due;
    due.QuadPart = -static_cast<LONGLONG>(*wait) * 10000;  // 100 ns units, relative
    SetWaitableTimer(timer, &due, 0, nullptr, nullptr, FALSE);
    HANDLE objects[] = {timer, static_cast<HANDLE>(stopEvent_)};
    if (WaitForMultipleObjects(2, objects, FALSE, INFINITE) != WAIT_OBJECT_0) break;
  }
  if (timer) CloseHandle(timer);
  if (SUCCEEDED(com)) CoUninitialize();
}

void Win32PacedWorker::Stop() {
  stopped_ = true;
  if (stopEvent_) SetEvent(static_cast<HANDLE>(stopEvent_));
  if (thread_.joinable() && thread_.get_id() != std::this_thread::get_id()) thread_.join();
}

}  // namespace platform::win32
