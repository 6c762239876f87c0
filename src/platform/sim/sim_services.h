#pragma once

#include "platform/services.h"
#include "platform/sim/sim_registry.h"
#include "platform/system.h"

namespace platform::sim {

// The service database lives in the registry under the services key, as on
// the NT family. The 98 family has no service manager: Open fails there.
class SimServices : public ServiceManager {
 public:
  // The family is the machine's own version record (its platform id), not
  // whatever the registry happens to hold: a 98 machine whose registry got
  // an NT key still has no service manager, and an NT machine keeps its
  // manager whatever a setup wrote or removed.
  SimServices(SimRegistry& registry, uint32_t platformId)
      : registry_(registry), nt_(platformId == kPlatformWindowsNT) {}

  bool Open() override;
  long Create(const ServiceDefinition& service) override;
  long Remove(const std::string& name) override;

 private:
  SimRegistry& registry_;
  bool nt_;
  bool open_ = false;
};

// Where the sim keeps a service's values.
inline constexpr const char* kServicesKey = "SYSTEM\\CurrentControlSet\\Services";

}  // namespace platform::sim
