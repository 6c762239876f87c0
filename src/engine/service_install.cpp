/*
 * Maps the NTSERVICE section's symbolic names to service-manager numbers and registers each listed
 * service. CreateServices reads keys A to F of every entry and passes them to InstallService.
 * InstallService skips the 98 family, builds a ServiceDefinition and calls Create until it
 * succeeds or the user answers Ignore or Abort. Each created service is logged as NTSERVICE for
 * the uninstaller, and an Abort ends the phase with 0.
 */
#include "engine/service_install.h"

#include "engine/action_support.h"

namespace engine {
namespace {

struct Named {
  const char* name;
  uint32_t value;
};

constexpr Named kTypes[] = {{"SERVICE_WIN32_OWN_PROCESS", 0x10},
                            {"SERVICE_WIN32_SHARE_PROCESS", 0x20},
                            {"SERVICE_INTERACTIVE_PROCESS", 0x100}};
constexpr Named kStarts[] = {{"SERVICE_BOOT_START", 0},
                             {"SERVICE_SYSTEM_START", 1},
                             {"SERVICE_AUTO_START", 2},
                             {"SERVICE_DEMAND_START", 3},
                             {"SERVICE_DISABLED", 4}};
constexpr Named kErrorControls[] = {
    {"SERVICE_ERROR_IGNORE", 0}, {"SERVICE_ERROR_NORMAL", 1}, {"SERVICE_ERROR_CRITICAL", 3}};

// The match is linear, exact and case-sensitive, so "service_auto_start" gives 0, the same value
// as SERVICE_BOOT_START.
template <size_t N>
uint32_t Lookup(const Named (&table)[N], const std::string& name) {
  for (const Named& n : table) {
    if (name == n.name) return n.value;
  }
  return 0;
}

// These are the answer codes of askRetryIgnoreAbort. Any other answer, including the 2 used when
// no callback is set, counts as Ignore.
constexpr int kRetry = 1;
constexpr int kAbort = 3;

}  // namespace

uint32_t ServiceTypeValue(const std::string& name) {
  return Lookup(kTypes, name);
}
uint32_t ServiceStartValue(const std::string& name) {
  return Lookup(kStarts, name);
}
uint32_t ServiceErrorControlValue(const std::string& name) {
  return Lookup(kErrorControls, name);
}

ServiceOutcome InstallService(ActionContext& ctx, const std::string& name,
                              const std::string& displayName, const std::string& type,
                              const std::string& start, const std::string& errorControl,
                              const std::string& binaryPath) {
  // The 98 family has no service manager.
  if (ctx.osName == "98" || ctx.osName == "98SE" || ctx.osName == "ME") {
    return ServiceOutcome::kSkipped;
  }
  platform::ServiceDefinition service;
  service.name = name;
  service.displayName = displayName;
  service.serviceType = ServiceTypeValue(type);
  service.startType = ServiceStartValue(start);
  service.errorControl = ServiceErrorControlValue(errorControl);
  service.binaryPath = ctx.Expand(binaryPath);
  for (;;) {
    // Open runs again on every retry. If it fails, the service is skipped without asking the user.
    if (!ctx.platform.services.Open()) {
      Log(ctx.log, "Service " + name + ": the service manager cannot be opened");
      return ServiceOutcome::kSkipped;
    }
    // A return of 0 means the service was created; any other code is logged and put to the user.
    long rc = ctx.platform.services.Create(service);
    if (rc == 0) {
      ctx.uninstall.LogUninstall("NTSERVICE", name);
      return ServiceOutcome::kCreated;
    }
    Log(ctx.log, "Service " + name + " refused with error " + std::to_string(rc));
    // Without a callback the answer is 2, so a refused service is ignored at once and the loop
    // cannot spin.
    int answer = ctx.askRetryIgnoreAbort
                     ? ctx.askRetryIgnoreAbort("Quillon can't install " + displayName +
                                               " service. What do you want to do ?")
                     : 2;
    if (answer == kRetry) continue;
    return answer == kAbort ? ServiceOutcome::kAborted : ServiceOutcome::kIgnored;
  }
}

int CreateServices(ActionContext& ctx, const std::function<void(const std::string&)>& setStatus) {
  const int count = ReadEntryCount(ctx, "NTSERVICE", 100);
  // With no entries the phase succeeds and shows no status.
  if (count == 0) return 1;
  if (setStatus) setStatus("Installing Service...");
  for (int i = 0; i < count; ++i) {
    const std::string n = std::to_string(i);
    ServiceOutcome outcome =
        InstallService(ctx, ctx.Read("NTSERVICE", "A" + n), ctx.Read("NTSERVICE", "B" + n),
                       ctx.Read("NTSERVICE", "C" + n), ctx.Read("NTSERVICE", "D" + n),
                       ctx.Read("NTSERVICE", "E" + n), ctx.Read("NTSERVICE", "F" + n));
    // Skipped and ignored services let the loop go on to the next entry.
    if (outcome == ServiceOutcome::kAborted) return 0;
  }
  return 1;
}

}  // namespace engine
