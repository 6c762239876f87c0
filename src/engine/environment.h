// Environment variables of the user or the machine (ENVIRQN): set, extend
// or delete the registry values that hold the environment.
#pragma once

#include <string>

#include "engine/action_context.h"

namespace engine {

constexpr const char* kUserEnvironmentKey = "Environment";
constexpr const char* kSystemEnvironmentKey =
    "SYSTEM\\CurrentControlSet\\Control\\Session Manager\\Environment";
// The longest environment value the system keeps.
constexpr size_t kMaxEnvironmentValue = 32767;

// mode "Remove" deletes the variable; appendFlag "Append" adds the value
// after the current one with ";"; scope "User" or "System", anything else
// does nothing. Returns true when the registry was changed.
bool SetEnvironmentEntry(ActionContext& ctx, const std::string& name, const std::string& value,
                         const std::string& mode, const std::string& appendFlag,
                         const std::string& scope);

// The phase. Returns 1.
int WriteEnvironment(ActionContext& ctx);

}  // namespace engine
