#pragma once

#include "platform/services.h"
#include "platform/sim/sim_registry.h"

namespace platform::sim {

// The service database lives in the registry under the services key, as on
// the NT family. The 98 family has no service manager: Open fails there.
class SimServices : public ServiceManager {
 public:
  // Tells the families apart by the registry: only the NT family keeps
  // "SOFTWARE\Microsoft\Windows NT\CurrentVersion".
  explicit SimServices(SimRegistry& registry);
  SimServices(SimRegistry& registry, bool ntFamily) : registry_(registry), nt_(ntFamily) {}

  bool Open() override;
  long Create(const ServiceDefinition& service) override;

 private:
  SimRegistry& registry_;
  bool nt_;
  bool open_ = false;
};

// Where the sim keeps a service's values.
inline constexpr const char* kServicesKey = "SYSTEM\\CurrentControlSet\\Services";

}  // namespace platform::sim
