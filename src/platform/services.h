// The service control manager.
#pragma once

#include <cstdint>
#include <string>

namespace platform {

struct ServiceDefinition {
  std::string name;
  std::string displayName;
  uint32_t serviceType = 0x10;  // SERVICE_WIN32_OWN_PROCESS
  uint32_t startType = 3;       // SERVICE_DEMAND_START
  uint32_t errorControl = 1;    // SERVICE_ERROR_NORMAL
  std::string binaryPath;
};

class ServiceManager {
 public:
  virtual ~ServiceManager() = default;
  // OpenSCManager on the local machine with full access; false when refused.
  virtual bool Open() = 0;
  // CreateService; returns 0 or the system's error code (1073 when a service
  // of that name exists).
  virtual long Create(const ServiceDefinition& service) = 0;
  // Stops the service if it runs and deletes it; returns 0 or the system's
  // error code (1060 when no service has that name).
  virtual long Remove(const std::string& name) = 0;
};

}  // namespace platform
