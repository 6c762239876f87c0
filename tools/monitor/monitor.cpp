// qn-monitor OUTFILE [SECONDS]: receives event-log lines as WM_COPYDATA on a
// window of class "BrassEvent" and appends each to OUTFILE, one per line.
// It writes OUTFILE.ready once the window exists and ends after SECONDS
// (default 600) or on WM_CLOSE.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

std::string g_outFile;

LRESULT CALLBACK MonitorProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_COPYDATA: {
      auto* data = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
      if (FILE* f = std::fopen(g_outFile.c_str(), "ab")) {
        // The sender's bytes carry no terminating zero: take cbData exactly.
        if (data->cbData) std::fwrite(data->lpData, 1, data->cbData, f);
        std::fputc('\n', f);
        std::fclose(f);
      }
      return TRUE;
    }
    case WM_TIMER:
    case WM_CLOSE:
      DestroyWindow(hwnd);
      return 0;
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
  }
  return DefWindowProcA(hwnd, message, wParam, lParam);
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  if (__argc < 2) return 2;
  g_outFile = __argv[1];
  int seconds = __argc > 2 ? std::atoi(__argv[2]) : 600;
  WNDCLASSA wc{};
  wc.lpfnWndProc = MonitorProc;
  wc.hInstance = instance;
  wc.lpszClassName = "BrassEvent";
  if (!RegisterClassA(&wc)) return 1;
  HWND hwnd = CreateWindowExA(0, "BrassEvent", "", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr,
                              instance, nullptr);
  if (!hwnd) return 1;
  SetTimer(hwnd, 1, static_cast<UINT>(seconds) * 1000u, nullptr);
  if (FILE* ready = std::fopen((g_outFile + ".ready").c_str(), "wb")) std::fclose(ready);
  MSG msg;
  while (GetMessageA(&msg, nullptr, 0, 0) > 0) DispatchMessageA(&msg);
  return 0;
}
