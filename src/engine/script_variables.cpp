/*
 * Appends script variables to a table of at most kMaxVariables entries; a variable arriving once
 * the table is full is logged and refused.
 */
#include "engine/script_variables.h"

namespace engine {

bool ScriptVariables::Add(ScriptVariable variable, const Logger& log) {
  if (entries_.size() >= kMaxVariables) {
    Log(log,
        "VARIABLES: table full (" + std::to_string(kMaxVariables) + "), dropped " + variable.name);
    return false;
  }
  entries_.push_back(std::move(variable));
  return true;
}

}  // namespace engine
