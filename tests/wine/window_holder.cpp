// window_holder CLASS TITLE READYFILE: opens a top-level window of that
// class and title, writes READYFILE once it exists, and keeps it until it
// is asked to close (or for a minute at most).
#include <windows.h>

#include <cstdio>

namespace {

LRESULT CALLBACK HolderProc(HWND window, UINT message, WPARAM w, LPARAM l) {
  if (message == WM_DESTROY || (message == WM_TIMER && w == 1)) {
    PostQuitMessage(0);
    return 0;
  }
  return DefWindowProcA(window, message, w, l);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: window_holder CLASS TITLE READYFILE\n");
    return 2;
  }
  WNDCLASSA wc{};
  wc.lpfnWndProc = HolderProc;
  wc.hInstance = GetModuleHandleA(nullptr);
  wc.lpszClassName = argv[1];
  if (!RegisterClassA(&wc)) return 1;
  HWND window = CreateWindowA(argv[1], argv[2], WS_OVERLAPPEDWINDOW, 10, 10, 200, 100, nullptr,
                              nullptr, wc.hInstance, nullptr);
  if (!window) return 1;
  SetTimer(window, 1, 60000, nullptr);
  if (FILE* ready = std::fopen(argv[3], "w")) std::fclose(ready);
  MSG msg;
  while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
  return 0;
}
