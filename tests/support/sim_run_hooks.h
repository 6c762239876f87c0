// What a test hooks onto a sim machine so the end of a run and its message
// boxes come back to the test instead of ending the test program.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/sim/sim_machine.h"

namespace testsupport {

// Thrown where the run would end its process.
struct Terminated : std::runtime_error {
  Terminated() : std::runtime_error("terminated") {}
};

inline void ThrowOnTerminate(platform::sim::SimMachine& machine) {
  machine.process().SetTerminateHook([] { throw Terminated(); });
}

// Records each message box as "caption|text" and answers it with `answer`
// as it stands when the box shows. Both must outlive the machine.
inline void RecordPrompts(platform::sim::SimMachine& machine, std::vector<std::string>& prompts,
                          const std::optional<int>& answer) {
  machine.ui().SetPromptAnswerer(
      [&prompts, &answer](const std::string& caption, const std::string& text, unsigned) {
        prompts.push_back(caption + "|" + text);
        return answer;
      });
}

}  // namespace testsupport
