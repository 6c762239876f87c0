// Where engine code reports what it refused or cut: one line per call,
// normally bound to the event log by whoever owns the unit.
#pragma once

#include <functional>
#include <string>

namespace engine {

using Logger = std::function<void(const std::string&)>;

inline void Log(const Logger& log, const std::string& text) {
  if (log) log(text);
}

}  // namespace engine
