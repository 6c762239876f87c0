// The diagnostic event log: one short line per checkpoint, handed to the
// monitor window when one runs. The run log (setup_log.h) gets the same
// lines through RunContext::LogEvent.
#pragma once

#include <string>

#include "platform/events.h"
#include "platform/system.h"

namespace app {

class EventLog {
 public:
  EventLog(platform::EventSink& sink, const platform::System& system)
      : sink_(sink), system_(system) {}

  // Safe from any thread: the line is built locally and delivered at once.
  void LogEvent(std::string text);

  // "(%H:%M:%S) -" + text + "*"
  static std::string FormatLine(const platform::LocalTime& time, const std::string& text);

 private:
  platform::EventSink& sink_;
  const platform::System& system_;
};

}  // namespace app
