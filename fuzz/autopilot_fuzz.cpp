// libFuzzer target: the files a person hands the sim program, read as the
// outside data they are. One input is cut at "\x01\x02" into an autopilot
// script and a machine.ini text. A script is either refused with a message
// naming its line or read into steps of the known commands, each within the
// line bound; a machine.ini is refused with a reason or read into a config
// that writes out and reads back to the same text.
//
// Build and run: tools/fuzz-autopilot.sh SECONDS
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "pages/autopilot.h"
#include "platform/sim/machine_config.h"

namespace {

void Check(bool condition, const char* what) {
  if (condition) return;
  std::fprintf(stderr, "autopilot_fuzz: %s\n", what);
  std::abort();
}

void ReadAutopilot(const std::string& text) {
  static const std::set<std::string> kCommands = {"wait",   "click", "type",   "choose", "tick",
                                                  "untick", "key",   "answer", "browse", "dump"};
  std::vector<pages::AutopilotStep> steps;
  std::string error;
  if (!pages::Autopilot::Parse(text, &steps, &error)) {
    Check(error.rfind("line ", 0) == 0, "a refusal names its line");
    return;
  }
  int previous = 0;
  for (const pages::AutopilotStep& step : steps) {
    Check(kCommands.count(step.command) == 1, "only known commands are read");
    Check(step.line > previous, "steps keep their line order");
    Check(step.target.size() <= pages::Autopilot::kMaxLine, "targets fit the line bound");
    Check(step.command == "dump" || !step.target.empty(), "every command but dump has a target");
    previous = step.line;
  }
}

void ReadMachineConfig(const std::string& text) {
  platform::sim::MachineConfig config;
  std::string error;
  if (!platform::sim::ParseMachineConfig(text, &config, &error)) {
    Check(!error.empty(), "a refused machine.ini says why");
    return;
  }
  const std::string written = platform::sim::FormatMachineConfig(config);
  platform::sim::MachineConfig again;
  Check(platform::sim::ParseMachineConfig(written, &again, &error), "written config reads back");
  Check(platform::sim::FormatMachineConfig(again) == written, "config round trip is stable");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string parts[2];
  size_t part = 0;
  for (size_t i = 0; i < size; ++i) {
    if (part == 0 && i + 1 < size && data[i] == 1 && data[i + 1] == 2) {
      part = 1;
      ++i;
      continue;
    }
    parts[part].push_back(static_cast<char>(data[i]));
  }
  ReadAutopilot(parts[0]);
  ReadMachineConfig(parts[1]);
  return 0;
}
