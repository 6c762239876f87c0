// Services of the NTSERVICE section, registered (not started) through the
// service manager on the NT family.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/action_context.h"
#include "platform/services.h"

namespace engine {

// The script's names for the manager's numbers; an unknown or empty name
// gives 0.
uint32_t ServiceTypeValue(const std::string& name);
uint32_t ServiceStartValue(const std::string& name);
uint32_t ServiceErrorControlValue(const std::string& name);

enum class ServiceOutcome { kCreated, kSkipped, kIgnored, kAborted };

// One service, asking Retry/Ignore/Abort while the manager refuses it.
// `binaryPath` is expanded here.
ServiceOutcome InstallService(ActionContext& ctx, const std::string& name,
                              const std::string& displayName, const std::string& type,
                              const std::string& start, const std::string& errorControl,
                              const std::string& binaryPath);

// The phase; runs in preview mode too. Shows "Installing Service..." through
// `setStatus` when the section lists any. Returns 0 when the user chose
// Abort: the caller then removes the temporary files and sets the abort
// flag; the services after the aborted one are not created.
int CreateServices(ActionContext& ctx,
                   const std::function<void(const std::string&)>& setStatus = {});

}  // namespace engine
