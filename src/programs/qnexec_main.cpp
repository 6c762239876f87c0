// qnexec.exe: the maintenance program the Uninstall key of every installed
// product names. "/R CODE" removes the product after a question, "/S CODE"
// removes it silently, "/M CODE" offers removal or a repair. Exit status:
// 0 removed, 1602 cancelled, 1603 failed, 3010 removed with a restart
// needed, 1639 a command line it does not understand.
#include <windows.h>

#include <string>

#include "app/event_log.h"
#include "app/maintenance_run.h"
#include "platform/win32/win32_platform.h"

namespace {

constexpr int kExitBadCommandLine = 1639;

// A line of the removal, for whoever started the program with a standard
// error (a test, a package manager); a program started from the list of
// installed programs has none.
void ToStandardError(const std::string& line) {
  HANDLE err = GetStdHandle(STD_ERROR_HANDLE);
  if (err == nullptr || err == INVALID_HANDLE_VALUE) return;
  const std::string text = "qnexec.exe: " + line + "\r\n";
  DWORD written = 0;
  WriteFile(err, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR arguments, int) {
  platform::win32::Win32Platform system;
  platform::Platform& p = system.platform();
  app::MaintenanceCommand command;
  std::string error;
  if (!app::ParseMaintenanceCommand(arguments != nullptr ? arguments : "", &command, &error)) {
    p.ui.ShowMessageBox("qnexec.exe " + error + ".\r\n\r\nUsage: qnexec.exe /R|/S|/M PRODUCTCODE",
                        "qnexec.exe", platform::kMbOk | platform::kMbIconError);
    return kExitBadCommandLine;
  }
  app::EventLog events(p.events, p.system);
  return app::RunMaintenance(p, command, [&events](const std::string& line) {
    events.LogEvent(line);
    ToStandardError(line);
  });
}
