#pragma once

#include "platform/shell.h"
#include "platform/sim/machine_config.h"

namespace platform::sim {

// Special folders come from machine.ini's [shellfolders].
class SimShell : public Shell {
 public:
  explicit SimShell(const MachineConfig& config) : config_(config) {}
  bool SpecialFolder(int csidl, std::string* path) const override;

 private:
  const MachineConfig& config_;
};

}  // namespace platform::sim
