// A setup run that an autopilot script drives and that records every page
// it shows: what quillon-setup's options and setup.exe's test variables
// both turn on. The backend only supplies where answers and records go.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/setup_options.h"
#include "pages/autopilot.h"
#include "platform/platform.h"
#include "platform/scripted_answers.h"

namespace app {

struct ScriptedRun {
  // What the command line asked for.
  SetupOptions options;
  // The script; nothing when the run is not driven.
  std::optional<std::vector<pages::AutopilotStep>> steps;
  // A folder for NN-LAYOUT.txt per page shown; empty for none.
  std::string dumpFolder;
  // Where the script's "dump" output goes.
  std::function<void(const std::string&)> output;
  // The run went off script; must not return.
  std::function<void(const std::string&)> offScript;
  // Where the autopilot's answers go: the backend's message boxes,
  // dialogs, menus and folder browser.
  platform::ScriptableMachine* machine = nullptr;
  // Each page as it comes on screen, with its record name "NN-LAYOUT";
  // after the dump was written.
  std::function<void(pages::CImageWindow&, const std::string&)> pageShown;
};

// The largest autopilot script read; a larger file is refused.
constexpr size_t kMaxAutopilotScript = 1 << 20;
// Reads an autopilot script file; false with a message naming the file.
bool ReadAutopilotScript(const std::string& path, std::vector<pages::AutopilotStep>* steps,
                         std::string* error);

// "NN-LAYOUT": the page's place among the pages shown and its layout name
// without ".lcd", cut down to characters that stay inside a folder.
std::string PageRecordName(int number, const std::string& layoutName);

// Runs the setup as app::RunSetup does, driven and recorded as asked.
int RunScripted(platform::Platform& base, ScriptedRun run);

}  // namespace app
