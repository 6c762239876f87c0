// quillon-setup: runs a package's setup against a simulated Windows machine.
//
// Exit status: 0 the run ended normally; 1 setup ended itself at once
// (cancel, a fatal error such as damaged scripts); 2 bad command line or a
// damaged machine folder; 3 the sim stopped a run that could not go on (an
// unanswered prompt repeated endlessly, a stuck wait).
#include <cstdio>
#include <cstring>
#include <string>

#include "app/setup_run.h"
#include "platform/sim/machine_profiles.h"
#include "platform/sim/sim_machine.h"

namespace {

int Usage() {
  std::fprintf(stderr,
               "usage: quillon-setup --machine DIR --media DIR [--profile NAME] [--monitor]\n"
               "  --machine DIR   the simulated machine; created from the profile when new\n"
               "  --media DIR     the package media (setup.nsx, data.nsx, ...), mounted as a\n"
               "                  drive of its own and made the current directory\n"
               "  --profile NAME  one of:");
  for (const auto& name : platform::sim::MachineProfileNames())
    std::fprintf(stderr, " %s", name.c_str());
  std::fprintf(stderr,
               " (default xp)\n"
               "  --monitor       attach an event-log monitor: lines go to DIR/events.log\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  platform::sim::MachineOptions options;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    bool hasValue = i + 1 < argc;
    if (arg == "--machine" && hasValue)
      options.machineDir = argv[++i];
    else if (arg == "--media" && hasValue)
      options.mediaDir = argv[++i];
    else if (arg == "--profile" && hasValue)
      options.profile = argv[++i];
    else if (arg == "--monitor")
      options.monitor = true;
    else {
      std::fprintf(stderr, "quillon-setup: unknown or incomplete option '%s'\n", arg.c_str());
      return Usage();
    }
  }
  if (options.machineDir.empty() || options.mediaDir.empty()) return Usage();

  std::string error;
  auto machine = platform::sim::SimMachine::Open(options, &error);
  if (!machine) {
    std::fprintf(stderr, "quillon-setup: %s\n", error.c_str());
    return 2;
  }
  return app::RunSetup(machine->platform());
}
