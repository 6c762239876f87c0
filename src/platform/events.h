// Where diagnostic event-log lines go: the monitor window, if one runs.
#pragma once

#include <string>

namespace platform {

class EventSink {
 public:
  virtual ~EventSink() = default;
  // Delivers one complete line; returns once the monitor has taken it, or at
  // once when there is no monitor.
  virtual void Deliver(const std::string& line) = 0;
};

}  // namespace platform
