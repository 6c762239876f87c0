#pragma once

#include "platform/events.h"

namespace platform::win32 {

// Sends each line to the monitor window of class "BrassEvent" with
// WM_COPYDATA; looked up on every line so a monitor started mid-run counts.
class Win32Events : public EventSink {
 public:
  void Deliver(const std::string& line) override;
  // The application's main window, passed as the sender (null until it exists).
  void SetMainWindow(void* hwnd) { mainWindow_ = hwnd; }

 private:
  void* mainWindow_ = nullptr;
};

}  // namespace platform::win32
