// dialog_probe: shows the setup's own modal dialog, and once it is up
// reads back what reached the screen, then closes it as the close box does.
//   dialog_probe BMP [owned]   prints one line per check; BMP gets the dialog;
//                              "owned": over a window of its own, as over a page
#include <windows.h>

#include <cstdio>
#include <string>

#include "platform/win32/modal_dialog.h"
#include "platform/win32/window_capture.h"

namespace {

std::string g_capture;

void CALLBACK Inspect(HWND, UINT, UINT_PTR timer, DWORD) {
  HWND dialog = FindWindowA("QuillonDialog", nullptr);
  if (!dialog) return;  // not up yet
  KillTimer(nullptr, timer);
  char caption[128] = "";
  GetWindowTextA(dialog, caption, sizeof caption);
  std::printf("caption=%s\n", caption);
  int buttons = 0;
  for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
    ++buttons;
  std::printf("buttons=%d\n", buttons);
  RedrawWindow(dialog, nullptr, nullptr,
               RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  HDC dc = GetDC(dialog);
  RECT client;
  GetClientRect(dialog, &client);
  // The face colour fills the dialog; the text and the icon stand on it.
  COLORREF face = GetSysColor(COLOR_BTNFACE);
  bool painted = GetPixel(dc, client.right - 3, 3) == face;
  int ink = 0;
  for (int y = 0; y < 60; ++y)
    for (int x = 0; x < client.right; ++x) ink += GetPixel(dc, x, y) != face;
  ReleaseDC(dialog, dc);
  std::printf("background=%s\n", painted ? "face" : "not painted");
  std::printf("content=%s\n", ink > 100 ? "drawn" : "missing");
  std::printf("captured=%d\n", platform::win32::CaptureWindow(dialog, g_capture) ? 1 : 0);
  std::fflush(stdout);
  PostMessageA(dialog, WM_CLOSE, 0, 0);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  g_capture = argv[1];
  platform::DialogSpec layout;
  layout.caption = "Brasswick Quillon";
  layout.icon = platform::kIconExclamation;
  layout.text = "Are you sure that you want to cancel Tallyo Notes installation ?";
  layout.buttons = {{1, "OK", 1}, {2, "Cancel", 2}};
  layout.defaultId = 1;
  layout.cancelId = 2;
  // The dialog over a page, as the pages show it, or on its own.
  HWND owner = nullptr;
  if (argc > 2) {
    owner = CreateWindowExA(WS_EX_APPWINDOW, "STATIC", "page", WS_POPUP | WS_VISIBLE, 100, 100, 500,
                            360, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    UpdateWindow(owner);
  }
  SetTimer(nullptr, 0, 500, Inspect);
  int result = platform::win32::RunModalDialog(layout, owner);
  std::printf("result=%d\n", result);
  return 0;
}
