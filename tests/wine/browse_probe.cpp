// browse_probe: the folder browser with its path field, driven as a hand
// would: a path typed into the field and OK pressed, first refused by the
// validator (the browser stays), then accepted; then a second browser
// cancelled.
//   browse_probe BMP     prints one line per step; BMP gets the browser
#include <windows.h>
// COM headers after windows.h.
#include <objbase.h>

#include <cstdio>
#include <string>

#include "platform/win32/win32_shell.h"
#include "platform/win32/window_capture.h"

namespace {

constexpr int kPathFieldId = 14148;
std::string g_capture;
int g_step = 0;

HWND Browser() {
  return FindWindowA(nullptr, "Quillon Browse Probe");
}

void CALLBACK Drive(HWND, UINT, UINT_PTR, DWORD) {
  HWND browser = Browser();
  if (!browser) return;
  HWND field = GetDlgItem(browser, kPathFieldId);
  switch (g_step++) {
    case 0:
      std::printf("field=%s\n", field ? "present" : "missing");
      SetWindowTextA(field, "C:\\QnBrowse\\Refused");
      platform::win32::CaptureWindow(browser, g_capture);
      PostMessageA(browser, WM_COMMAND, IDOK, 0);
      break;
    case 1:
      SetWindowTextA(field, "C:\\QnBrowse\\New");
      PostMessageA(browser, WM_COMMAND, IDOK, 0);
      break;
    default:
      PostMessageA(browser, WM_COMMAND, IDCANCEL, 0);
      break;
  }
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  g_capture = argv[1];
  CoInitialize(nullptr);
  platform::win32::Win32Shell shell;
  platform::FolderBrowseRequest request{"Quillon Browse Probe", "Choose a folder", "C:\\"};
  auto validator = [](const std::string& path) {
    std::printf("asked=%s\n", path.c_str());
    return path.find("Refused") == std::string::npos;
  };
  SetTimer(nullptr, 0, 700, Drive);
  auto chosen = shell.BrowseForFolder(request, validator);
  std::printf("chosen=%s\n", chosen ? chosen->c_str() : "(cancelled)");
  auto cancelled = shell.BrowseForFolder(request, validator);
  std::printf("second=%s\n", cancelled ? cancelled->c_str() : "(cancelled)");
  return 0;
}
