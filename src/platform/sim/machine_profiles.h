// The machines the project ships: one profile per Windows release that the
// engine tells apart.
#pragma once

#include <string>
#include <vector>

#include "platform/sim/machine_config.h"
#include "platform/sim/registry_seed.h"

namespace platform::sim {

struct MachineProfile {
  MachineConfig config;
  std::vector<RegistrySeed> registry;
};

// Names: 98, 98se, me, nt4, 2000, xp, 2003, vista, 10. False for others.
bool BuildMachineProfile(const std::string& name, MachineProfile* profile);
const std::vector<std::string>& MachineProfileNames();

}  // namespace platform::sim
