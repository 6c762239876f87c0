#include "platform/win32/win32_services.h"

#include <windows.h>

namespace platform::win32 {

Win32Services::~Win32Services() {}

bool Win32Services::Open() {
  return false;
}

long Win32Services::Create(const ServiceDefinition&) {
  return ERROR_ACCESS_DENIED;
}

}  // namespace platform::win32
