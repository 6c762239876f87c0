// setup.exe: the product's entry point. No command line is read.
#include <windows.h>

#include "app/setup_run.h"
#include "platform/win32/win32_platform.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  platform::win32::Win32Platform system;
  return app::RunSetup(system.platform());
}
