/*
 * Declares the Windows service installer, holding one manager handle for its lifetime.
 */
#pragma once

#include "platform/services.h"

namespace platform::win32 {

class Win32Services : public ServiceManager {
 public:
  ~Win32Services() override;
  bool Open() override;
  long Create(const ServiceDefinition& service) override;
  long Remove(const std::string& name) override;

 private:
  // Null until Open succeeds.
  void* manager_ = nullptr;  // SC_HANDLE
};

}  // namespace platform::win32
