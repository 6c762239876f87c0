#pragma once

#include "platform/services.h"
#include "platform/sim/sim_registry.h"

namespace platform::sim {

// The service database lives in the registry under the services key, as on
// the NT family.
class SimServices : public ServiceManager {
 public:
  explicit SimServices(SimRegistry& registry) : registry_(registry) {}
  bool Open() override;
  long Create(const ServiceDefinition& service) override;

 private:
  SimRegistry& registry_;
};

}  // namespace platform::sim
