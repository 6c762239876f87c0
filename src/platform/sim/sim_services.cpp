/*
 * Emulates the service manager's create and delete calls over the sim registry, keeping each
 * service as a key of values under kServicesKey. Open must succeed before Create or Remove do
 * anything; on a 98-family machine Open never succeeds, and both calls answer
 * call-not-implemented. Create checks the definition the way the manager does and refuses names
 * already in use. It then writes six values and removes them again if any write fails. Remove
 * clears a service's values before deleting its key.
 */
#include "platform/sim/sim_services.h"

#include <vector>

#include "platform/windows_text.h"

namespace platform::sim {
namespace {

// The manager's answers.
constexpr long kErrorInvalidHandle = 6;
constexpr long kErrorInvalidParameter = 87;
constexpr long kErrorInvalidName = 123;
constexpr long kErrorCallNotImplemented = 120;
constexpr long kErrorServiceExists = 1073;
constexpr long kErrorDuplicateServiceName = 1078;
constexpr long kErrorServiceDoesNotExist = 1060;

constexpr uint32_t kKernelDriver = 0x1, kFileSystemDriver = 0x2, kOwnProcess = 0x10,
                   kShareProcess = 0x20, kInteractive = 0x100;
constexpr size_t kMaxServiceName = 256;

// Four bytes with the lowest first, the order a DWORD value holds: 0x12345678 becomes 78 56 34 12.
RegValue Dword(uint32_t v) {
  RegValue value;
  value.type = kRegDword;
  value.data = {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8),
                static_cast<uint8_t>(v >> 16), static_cast<uint8_t>(v >> 24)};
  return value;
}

// The string's bytes plus a terminating zero, so "abc" is stored as four bytes.
RegValue Text(uint32_t type, const std::string& text) {
  RegValue value;
  value.type = type;
  value.data.assign(text.begin(), text.end());
  value.data.push_back(0);
  return value;
}

// The checks the manager makes before it touches its database.
long Validate(const ServiceDefinition& s) {
  if (s.name.empty() || s.name.size() > kMaxServiceName ||
      s.name.find_first_of("/\\") != std::string::npos || s.displayName.size() > kMaxServiceName) {
    return kErrorInvalidName;
  }
  // The interactive bit is masked off first, so an interactive own-process service (0x110) still
  // counts as a program.
  const uint32_t base = s.serviceType & ~kInteractive;
  const bool driver = base == kKernelDriver || base == kFileSystemDriver;
  const bool program = base == kOwnProcess || base == kShareProcess;
  if (!driver && !program) return kErrorInvalidParameter;
  // Only programs may be interactive: an interactive kernel driver (0x101) is refused.
  if (driver && (s.serviceType & kInteractive)) return kErrorInvalidParameter;
  // Boot and system start are for drivers only.
  if (s.startType > 4 || (!driver && s.startType < 2)) return kErrorInvalidParameter;
  if (s.errorControl > 3) return kErrorInvalidParameter;
  if (s.binaryPath.empty()) return kErrorInvalidParameter;
  return 0;
}

}  // namespace

bool SimServices::Open() {
  // Open succeeds only on the NT family. Create and Remove test nt_ before open_, so on 98 they
  // answer not-implemented rather than invalid-handle.
  open_ = nt_;
  return open_;
}

long SimServices::Create(const ServiceDefinition& service) {
  if (!nt_) return kErrorCallNotImplemented;
  if (!open_) return kErrorInvalidHandle;
  if (long invalid = Validate(service)) return invalid;
  const std::string key = std::string(kServicesKey) + "\\" + service.name;
  if (registry_.KeyExists(RegRoot::kLocalMachine, key) == kRegOk) return kErrorServiceExists;
  // A display name may not be another service's name or display name.
  const std::string shown = service.displayName.empty() ? service.name : service.displayName;
  std::vector<std::string> names;
  registry_.EnumSubkeys(RegRoot::kLocalMachine, kServicesKey, &names);
  // Each existing service is compared through SameName by its key name and by its stored
  // DisplayName. A new display name equal to another service's key name is refused as well.
  for (const std::string& other : names) {
    std::string otherShown = registry_.GetString(
        RegRoot::kLocalMachine, std::string(kServicesKey) + "\\" + other, "DisplayName");
    if (SameName(other, shown) || SameName(otherShown, shown)) return kErrorDuplicateServiceName;
  }

  // Any nonzero registry status, such as kRegIoFailed from a lost write, is returned as the
  // service error.
  if (long rc = registry_.CreateKey(RegRoot::kLocalMachine, key)) return rc;
  const struct {
    const char* name;
    RegValue value;
  } values[] = {
      {"Type", Dword(service.serviceType)},
      {"Start", Dword(service.startType)},
      {"ErrorControl", Dword(service.errorControl)},
      {"ImagePath", Text(kRegExpandSz, service.binaryPath)},
      {"DisplayName", Text(kRegSz, shown)},
      {"ObjectName", Text(kRegSz, "LocalSystem")},
  };
  for (const auto& v : values) {
    if (long rc = registry_.SetValue(RegRoot::kLocalMachine, key, v.name, v.value)) {
      // No half-registered service is left behind.
      for (const auto& w : values) registry_.DeleteValue(RegRoot::kLocalMachine, key, w.name);
      registry_.DeleteKey(RegRoot::kLocalMachine, key);
      return rc;
    }
  }
  return 0;
}

long SimServices::Remove(const std::string& name) {
  if (!nt_) return kErrorCallNotImplemented;
  if (!open_) return kErrorInvalidHandle;
  // These are the same name checks as in Validate, so a name that Create would reject is reported
  // invalid rather than missing.
  if (name.empty() || name.size() > kMaxServiceName ||
      name.find_first_of("/\\") != std::string::npos)
    return kErrorInvalidName;
  const std::string key = std::string(kServicesKey) + "\\" + name;
  if (registry_.KeyExists(RegRoot::kLocalMachine, key) != kRegOk) return kErrorServiceDoesNotExist;
  // The sim's services never run: deleting is removing their values.
  std::vector<std::string> names;
  registry_.EnumValues(RegRoot::kLocalMachine, key, &names);
  for (const std::string& value : names) registry_.DeleteValue(RegRoot::kLocalMachine, key, value);
  // The result is the key removal's status alone; failures of the value deletions above are not
  // reported.
  return registry_.DeleteKey(RegRoot::kLocalMachine, key);
}

}  // namespace platform::sim
