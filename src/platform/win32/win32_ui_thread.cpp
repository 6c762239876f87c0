#include "platform/win32/win32_ui_thread.h"

#include <objbase.h>
#include <windows.h>

#include "platform/win32/win32_ui.h"

namespace platform::win32 {

Win32UiThread::Win32UiThread(UiThreadWork& work) : work_(work) {
  thread_ = std::thread([this] { Run(); });
}

Win32UiThread::~Win32UiThread() {
  Stop();
}

void Win32UiThread::Run() {
  // Pictures are decoded by the OLE loader, on this thread too.
  const HRESULT com = CoInitialize(nullptr);
  {
    Win32Ui ui;
    bool stop;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      ui_ = &ui;
      stop = stopAsked_;
    }
    if (!stop) {
      work_.Begin(ui);
      ui.RunMessageLoop();
      work_.End();
    }
    std::lock_guard<std::mutex> lock(mutex_);
    ui_ = nullptr;
  }
  if (SUCCEEDED(com)) CoUninitialize();
  ended_ = true;
}

void Win32UiThread::Stop() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopAsked_ = true;
    // The quit must be posted by the thread itself: it ends that thread's
    // loop, after whatever message it is handling.
    if (ui_) ui_->Post([] { PostQuitMessage(0); });
  }
  // Its own work asking: the quit is posted, and the thread cannot wait
  // for itself.
  if (thread_.joinable() && thread_.get_id() != std::this_thread::get_id()) thread_.join();
}

}  // namespace platform::win32
