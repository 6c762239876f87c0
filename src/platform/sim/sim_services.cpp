#include "platform/sim/sim_services.h"

namespace platform::sim {

bool SimServices::Open() {
  return false;
}

long SimServices::Create(const ServiceDefinition&) {
  return kRegAccessDenied;
}

}  // namespace platform::sim
