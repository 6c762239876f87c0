// A picture of a window as it stands on screen, for the page screenshots.
#pragma once

#include <windows.h>

#include <string>

namespace platform::win32 {

// Paints whatever is pending in the window and its controls, then writes
// its client area as a 24-bit BMP file; false when that fails.
bool CaptureWindow(HWND hwnd, const std::string& bmpPath);

}  // namespace platform::win32
