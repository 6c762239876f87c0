/*
 * Looks up the monitor window anew for each line; without one the line is dropped.
 */
#include "platform/win32/win32_events.h"

#include <windows.h>

namespace platform::win32 {

void Win32Events::Deliver(const std::string& line) {
  HWND monitor = FindWindowA("BrassEvent", nullptr);
  if (monitor == nullptr) return;
  COPYDATASTRUCT data;
  data.dwData = 0;
  data.cbData = static_cast<DWORD>(line.size());  // no terminating zero
  data.lpData = const_cast<char*>(line.data());
  // SendMessageA waits until the monitor has handled WM_COPYDATA, so the line's buffer stays valid
  // while it is read.
  SendMessageA(monitor, WM_COPYDATA, reinterpret_cast<WPARAM>(mainWindow_),
               reinterpret_cast<LPARAM>(&data));
}

}  // namespace platform::win32
