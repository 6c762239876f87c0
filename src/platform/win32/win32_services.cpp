/*
 * Creates and removes Windows services through one service-control-manager handle that Open
 * obtains and the destructor closes. Open must succeed before Create or Remove; until then both
 * return ERROR_INVALID_HANDLE. Both return 0 on success, otherwise the Windows error code.
 */
#include "platform/win32/win32_services.h"

#include <windows.h>

namespace platform::win32 {

Win32Services::~Win32Services() {
  if (manager_ != nullptr) CloseServiceHandle(static_cast<SC_HANDLE>(manager_));
}

bool Win32Services::Open() {
  // A second Open reuses the handle already held.
  if (manager_ != nullptr) return true;
  manager_ = OpenSCManagerA(nullptr, nullptr, SC_MANAGER_ALL_ACCESS);
  return manager_ != nullptr;
}

long Win32Services::Create(const ServiceDefinition& service) {
  if (manager_ == nullptr) return ERROR_INVALID_HANDLE;
  // LocalSystem: no account and no password.
  SC_HANDLE created = CreateServiceA(
      static_cast<SC_HANDLE>(manager_), service.name.c_str(), service.displayName.c_str(),
      SERVICE_ALL_ACCESS, service.serviceType, service.startType, service.errorControl,
      service.binaryPath.c_str(), nullptr, nullptr, nullptr, nullptr, nullptr);
  if (created == nullptr) return static_cast<long>(GetLastError());
  CloseServiceHandle(created);
  return 0;
}

long Win32Services::Remove(const std::string& name) {
  if (manager_ == nullptr) return ERROR_INVALID_HANDLE;
  SC_HANDLE service = OpenServiceA(static_cast<SC_HANDLE>(manager_), name.c_str(),
                                   SERVICE_STOP | SERVICE_QUERY_STATUS | DELETE);
  if (service == nullptr) return static_cast<long>(GetLastError());
  // A stop that fails (the service was not running) does not keep it.
  SERVICE_STATUS status{};
  // When the stop is accepted, polls up to 100 times at 100 ms, about ten seconds, for the stopped
  // state; the delete then goes ahead whether or not the service has stopped.
  if (ControlService(service, SERVICE_CONTROL_STOP, &status)) {
    for (int wait = 0; wait < 100 && QueryServiceStatus(service, &status) &&
                       status.dwCurrentState != SERVICE_STOPPED;
         ++wait)
      Sleep(100);
  }
  // The error code is read before the handle is closed, so the close cannot overwrite it.
  const long result = DeleteService(service) ? 0 : static_cast<long>(GetLastError());
  CloseServiceHandle(service);
  return result;
}

}  // namespace platform::win32
