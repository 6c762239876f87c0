#include "platform/win32/window_capture.h"

#include "platform/win32/bmp_writer.h"

namespace platform::win32 {

bool CaptureWindow(HWND hwnd, const std::string& bmpPath) {
  if (!IsWindow(hwnd)) return false;
  RedrawWindow(hwnd, nullptr, nullptr,
               RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
  GdiFlush();
  // The client area: with no window manager the frame and caption are
  // nobody's drawing, so they would only show black.
  RECT r;
  GetClientRect(hwnd, &r);
  MapWindowPoints(hwnd, nullptr, reinterpret_cast<POINT*>(&r), 2);
  int width = r.right - r.left, height = r.bottom - r.top;
  if (width <= 0 || height <= 0) return false;
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = height;  // bottom-up, as the file keeps it
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 24;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HDC screen = GetDC(nullptr);
  HDC memory = CreateCompatibleDC(screen);
  HBITMAP section = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  bool ok = false;
  if (section && bits) {
    HGDIOBJ old = SelectObject(memory, section);
    // What the screen shows at the window's place: the page with its
    // controls, composed as the user sees them.
    ok = BitBlt(memory, 0, 0, width, height, screen, r.left, r.top, SRCCOPY | CAPTUREBLT);
    GdiFlush();
    SelectObject(memory, old);
    int stride = (width * 3 + 3) & ~3;
    ok = ok && WriteBmp24(bmpPath, width, height, static_cast<const uint8_t*>(bits), stride);
  }
  if (section) DeleteObject(section);
  DeleteDC(memory);
  ReleaseDC(nullptr, screen);
  return ok;
}

}  // namespace platform::win32
