// quillon-setup: runs a package's setup against a simulated Windows machine.
//
// After "--" come setup.exe's own switches (/S, /D=, /LOG=, /ANSWERS=,
// /SAVEANSWERS=, /NORESTART, /?), read as setup.exe reads its command line.
//
// Exit status: the setup's own, as setup.exe gives it: 0 installed, 1602
// cancelled, 1603 failed, 3010 installed with a restart still needed (the
// host keeps the low byte: 66, 67 and 194). Besides these, 2 a bad command
// line, an unreadable autopilot script or a damaged machine folder; 3 the
// sim stopped a run that could not go on (an unanswered prompt repeated
// endlessly, a stuck wait, pages nobody clicks) or the autopilot script went
// off course.
//
// With --exec the machine runs one command line as its shell would (the
// maintenance program qnexec.exe among others) and the status is that
// program's.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/maintenance_run.h"
#include "app/scripted_run.h"
#include "platform/sim/machine_profiles.h"
#include "platform/sim/sim_machine.h"

namespace {

// Asked for, the usage goes to standard output and is no error.
int Usage(std::FILE* out = stderr) {
  std::fprintf(out,
               "usage: quillon-setup --machine DIR --media DIR [--writable-media] [--profile NAME] "
               "[--monitor]\n"
               "                     [--autopilot FILE] [--dump-pages DIR] [-- SETUP SWITCHES]\n"
               "       quillon-setup --machine DIR [--profile NAME] --exec \"COMMAND LINE\"\n"
               "  --machine DIR     the simulated machine; created from the profile when new\n"
               "  --media DIR       the package media (setup.nsx, data.nsx, ...), mounted as a\n"
               "                    drive of its own and made the current directory; read-only,\n"
               "                    as a disc is\n"
               "  --writable-media  the media is a folder on a hard disk: setup may write there\n"
               "  --profile NAME    one of:");
  for (const auto& name : platform::sim::MachineProfileNames())
    std::fprintf(out, " %s", name.c_str());
  std::fprintf(out,
               " (default xp)\n"
               "  --monitor         attach an event-log monitor: lines go to DIR/events.log\n"
               "  --autopilot FILE  drive the pages and answer the prompts with this script;\n"
               "                    a run that goes off script ends with status 3\n"
               "  --dump-pages DIR  write every page shown to DIR/NN-LAYOUT.txt, NN counting\n"
               "                    the pages in the order they appeared from 00\n"
               "  --exec LINE       run the command line on the machine as its shell would\n"
               "                    (\"qnexec.exe /S {CODE}\" removes a product) and exit with\n"
               "                    the program's status; --autopilot drives its pages\n"
               "  -- SWITCHES       setup.exe's command line: /S /LOG=FILE /ANSWERS=FILE\n"
               "                    /SAVEANSWERS=FILE /NORESTART /? /D=PATH\n"
               "exit status: the setup's: 0 installed, 1602 cancelled, 1603 failed, 3010\n"
               "  installed but a restart is needed (read modulo 256: 0, 66, 67, 194);\n"
               "  2 a bad command line or machine folder; 3 the sim stopped a run that\n"
               "  could not go on, or the autopilot script went off course\n");
  return out == stderr ? 2 : 0;
}

[[noreturn]] void EndOffScript(const std::string& message) {
  std::fprintf(stderr, "quillon-setup: %s\n", message.c_str());
  std::fflush(nullptr);
  std::_Exit(platform::sim::kExitSimStopped);
}

}  // namespace

int main(int argc, char** argv) {
  platform::sim::MachineOptions options;
  std::string autopilotFile, dumpDir;
  std::optional<std::string> commandLine;
  std::vector<std::string> setupSwitches;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    bool hasValue = i + 1 < argc;
    if (arg == "--") {
      setupSwitches.assign(argv + i + 1, argv + argc);
      break;
    } else if (arg == "--help" || arg == "-h")
      return Usage(stdout);
    else if (arg == "--machine" && hasValue)
      options.machineDir = argv[++i];
    else if (arg == "--media" && hasValue)
      options.mediaDir = argv[++i];
    else if (arg == "--profile" && hasValue)
      options.profile = argv[++i];
    else if (arg == "--monitor")
      options.monitor = true;
    else if (arg == "--writable-media")
      options.writableMedia = true;
    else if (arg == "--autopilot" && hasValue)
      autopilotFile = argv[++i];
    else if (arg == "--dump-pages" && hasValue)
      dumpDir = argv[++i];
    else if (arg == "--exec" && hasValue)
      commandLine = argv[++i];
    else {
      std::fprintf(stderr, "quillon-setup: unknown or incomplete option '%s'\n", arg.c_str());
      return Usage();
    }
  }
  if (commandLine) {
    if (options.machineDir.empty() || !options.mediaDir.empty() || !dumpDir.empty() ||
        !setupSwitches.empty())
      return Usage();
    std::vector<pages::AutopilotStep> steps;
    std::string error;
    if (!autopilotFile.empty() && !app::ReadAutopilotScript(autopilotFile, &steps, &error)) {
      std::fprintf(stderr, "quillon-setup: %s\n", error.c_str());
      return 2;
    }
    auto machine = platform::sim::SimMachine::Open(options, &error);
    if (!machine) {
      std::fprintf(stderr, "quillon-setup: %s\n", error.c_str());
      return 2;
    }
    // The maintenance program's pages, driven by the script when there is
    // one.
    app::MaintenancePages* shown = nullptr;
    pages::Autopilot::Hooks hooks;
    hooks.currentPage = [&shown]() { return shown ? shown->current() : nullptr; };
    hooks.output = [](const std::string& text) { std::fputs(text.c_str(), stdout); };
    hooks.failure = [](const std::string& message) { EndOffScript(message); };
    std::optional<pages::Autopilot> pilot;
    if (!autopilotFile.empty()) {
      pilot.emplace(machine->platform(), std::move(hooks), std::move(steps));
      pilot->Start();
    }
    const int status = app::RunCommandLine(
        machine->platform(), *commandLine,
        [](const std::string& line) { std::printf("%s\n", line.c_str()); },
        [&shown](app::MaintenancePages* pages) { shown = pages; });
    if (pilot && !pilot->finished()) EndOffScript("autopilot: the run ended before the script did");
    return status;
  }
  if (options.machineDir.empty() || options.mediaDir.empty()) return Usage();

  app::ScriptedRun run;
  const app::SetupOptions setupOptions = app::ParseCommandLine(app::JoinArguments(setupSwitches));
  if (!autopilotFile.empty()) {
    std::vector<pages::AutopilotStep> steps;
    std::string why;
    if (!app::ReadAutopilotScript(autopilotFile, &steps, &why)) {
      std::fprintf(stderr, "quillon-setup: %s\n", why.c_str());
      return 2;
    }
    run.steps = std::move(steps);
  }
  if (!dumpDir.empty()) {
    std::error_code failed;
    std::filesystem::create_directories(dumpDir, failed);
    if (failed || !std::filesystem::is_directory(dumpDir)) {
      std::fprintf(stderr, "quillon-setup: cannot use %s for page dumps\n", dumpDir.c_str());
      return 2;
    }
  }

  std::string error;
  auto machine = platform::sim::SimMachine::Open(options, &error);
  if (!machine) {
    std::fprintf(stderr, "quillon-setup: %s\n", error.c_str());
    return 2;
  }

  run.dumpFolder = dumpDir;
  run.output = [](const std::string& text) { std::fputs(text.c_str(), stdout); };
  run.offScript = [](const std::string& message) { EndOffScript(message); };
  run.machine = machine.get();
  platform::Platform base = machine->platform();
  // The maintenance program a setup starts through the shell (the silent
  // removal of a previous version) runs as --exec would run it.
  machine->shell().SetProgramRunner([&base](const std::string& file,
                                            const std::string& parameters) {
    if (!app::IsMaintenanceProgram(file)) return;
    const int status = app::RunCommandLine(
        base, "\"" + file + "\" " + parameters,
        [](const std::string& line) { std::fprintf(stderr, "qnexec.exe: %s\n", line.c_str()); });
    std::fprintf(stderr, "qnexec.exe: exit status %d\n", status);
  });
  return app::RunScripted(base, std::move(run), setupOptions);
}
