/*
 * Stamps each event with the local time and hands the line straight to the event sink.
 */
#include "app/event_log.h"

#include <cstdio>

namespace app {

std::string EventLog::FormatLine(const platform::LocalTime& time, const std::string& text) {
  char stamp[32];
  // The modulo keeps each field to two digits, so 7:05:09 prints as "(07:05:09) -".
  std::snprintf(stamp, sizeof stamp, "(%02d:%02d:%02d) -", time.hour % 100, time.minute % 100,
                time.second % 100);
  std::string line(stamp);
  line += text;
  line += '*';
  return line;
}

void EventLog::LogEvent(std::string text) {
  sink_.Deliver(FormatLine(system_.Now(), text));
}

}  // namespace app
