// Reads the CONDITIONS section of the setup script.
#pragma once

#include <string>

#include "engine/condition_record.h"
#include "platform/profile.h"

namespace engine {

// Actions kept per condition; the script's count is not trusted further.
constexpr int kMaxConditionActions = 100;

// Action j of condition i is stored under the two numbers written one after
// the other, so action 10 of condition 1 and action 0 of condition 11 share
// the key "110" and both read its value.
std::string ConditionActionKey(int condition, int action);

// Reads "TOTAL" records (none when it is missing, 0 or negative). Records
// past the 30th and actions past kMaxConditionActions are left out, each
// cut with a log line.
ConditionTable ReadConditions(platform::Profile& profile, const std::string& scriptFile,
                              const Logger& log = {});

}  // namespace engine
