// qnexec.exe: the maintenance program the Uninstall key of every installed
// product names. "/R CODE" removes the product after a question, "/S CODE"
// removes it silently, "/M CODE" offers removal or a repair. Exit status:
// 0 removed, 1602 cancelled, 1603 failed, 3010 removed with a restart
// needed, 1639 a command line it does not understand.
//
// Test runs set environment variables (unset, the run is the plain one):
//   QUILLON_AUTOPILOT=FILE      drive the pages with this autopilot script;
//                               a run that goes off script ends with status 3
//   QUILLON_SCREENSHOTS=DIR     every page shown as DIR\NN-LAYOUT.bmp
#include <windows.h>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "app/event_log.h"
#include "app/maintenance_run.h"
#include "app/scripted_run.h"
#include "platform/win32/win32_platform.h"

namespace {

constexpr int kExitBadCommandLine = 1639;
constexpr int kExitOffScript = 3;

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
  const engine::Logger log = [&events](const std::string& line) {
    events.LogEvent(line);
    ToStandardError(line);
  };

  // A test run: the pages driven by a script, each one captured.
  const std::string script = p.system.GetEnvironment("QUILLON_AUTOPILOT").value_or("");
  const std::string screenshots = p.system.GetEnvironment("QUILLON_SCREENSHOTS").value_or("");
  if (!screenshots.empty()) CreateDirectoryA(screenshots.c_str(), nullptr);
  app::MaintenancePages* shown = nullptr;
  int count = 0;
  std::optional<pages::Autopilot> pilot;
  if (!script.empty()) {
    std::vector<pages::AutopilotStep> steps;
    if (!app::ReadAutopilotScript(script, &steps, &error)) {
      ToStandardError(error);
      return kExitOffScript;
    }
    pages::Autopilot::Hooks hooks;
    hooks.currentPage = [&shown]() { return shown ? shown->current() : nullptr; };
    hooks.output = [](const std::string& text) { ToStandardError(text); };
    hooks.failure = [](const std::string& message) {
      ToStandardError(message);
      ExitProcess(kExitOffScript);
    };
    pilot.emplace(p, std::move(hooks), std::move(steps));
    pilot->Start();
  }
  return app::RunMaintenance(p, command, log, [&](app::MaintenancePages* made) {
    shown = made;
    if (made == nullptr || screenshots.empty()) return;
    made->SetShownHook([&](pages::CImageWindow& page) {
      const std::string name = app::PageRecordName(count++, page.layoutName());
      system.widgets().Capture(page.hwnd(), screenshots + "\\" + name + ".bmp");
    });
  });
}
