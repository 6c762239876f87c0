// setup.exe: the product's entry point. The command line holds the
// switches of an unattended install (app/command_line.h; /? lists them).
//
// Test runs set environment variables instead (unset, the run is the
// plain one):
//   QUILLON_AUTOPILOT=FILE      drive the pages with this autopilot script;
//                               a run that goes off script ends with status 3
//   QUILLON_AUTOPILOT_LOG=FILE  the script's "dump" output and the off-script
//                               message (which also goes to standard error)
//   QUILLON_DUMP_PAGES=DIR      every page shown as DIR\NN-LAYOUT.txt
//   QUILLON_SCREENSHOTS=DIR     every page shown as DIR\NN-LAYOUT.bmp
#include <windows.h>

#include <string>

#include "app/command_line.h"
#include "app/scripted_run.h"
#include "app/setup_run.h"
#include "platform/win32/win32_platform.h"

namespace {

constexpr int kExitBadScript = 2;
constexpr int kExitOffScript = 3;

void Append(const std::string& file, const std::string& text) {
  if (file.empty()) return;
  HANDLE h = CreateFileA(file.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE,
                         nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return;
  DWORD written = 0;
  WriteFile(h, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
  CloseHandle(h);
}

void ToStandardError(const std::string& text) {
  HANDLE err = GetStdHandle(STD_ERROR_HANDLE);
  DWORD written = 0;
  if (err && err != INVALID_HANDLE_VALUE)
    WriteFile(err, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
}

[[noreturn]] void EndRun(const std::string& log, const std::string& message, int status) {
  std::string line = "setup.exe: " + message + "\n";
  ToStandardError(line);
  Append(log, line);
  ExitProcess(static_cast<UINT>(status));
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR commandLine, int) {
  platform::win32::Win32Platform system;
  const app::SetupOptions options = app::ParseCommandLine(commandLine ? commandLine : "");
  std::string script = system.platform().system.GetEnvironment("QUILLON_AUTOPILOT").value_or("");
  std::string log = system.platform().system.GetEnvironment("QUILLON_AUTOPILOT_LOG").value_or("");
  std::string dumps = system.platform().system.GetEnvironment("QUILLON_DUMP_PAGES").value_or("");
  std::string screenshots =
      system.platform().system.GetEnvironment("QUILLON_SCREENSHOTS").value_or("");
  if (script.empty() && dumps.empty() && screenshots.empty())
    return app::RunSetup(system.platform(), options);

  app::ScriptedRun run;
  if (!script.empty()) {
    std::vector<pages::AutopilotStep> steps;
    std::string why;
    if (!app::ReadAutopilotScript(script, &steps, &why)) EndRun(log, why, kExitBadScript);
    run.steps = std::move(steps);
  }
  if (!dumps.empty()) CreateDirectoryA(dumps.c_str(), nullptr);
  if (!screenshots.empty()) CreateDirectoryA(screenshots.c_str(), nullptr);
  run.dumpFolder = dumps;
  run.output = [&log](const std::string& text) { Append(log, text); };
  run.offScript = [&log](const std::string& message) { EndRun(log, message, kExitOffScript); };
  run.machine = &system;
  if (!screenshots.empty()) {
    run.pageShown = [&system, screenshots](const pages::CImageWindow& page,
                                           const std::string& name) {
      // Taken at once, painted in full: the autopilot may act on the page
      // within the same tick that showed it.
      system.widgets().Capture(page.hwnd(), screenshots + "\\" + name + ".bmp");
    };
  }
  return app::RunScripted(system.platform(), std::move(run), options);
}
