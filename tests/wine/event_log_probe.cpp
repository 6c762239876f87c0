// event_log_probe TEXT...: logs each argument as one event-log line through
// the win32 backend, then an empty one.
#include "app/event_log.h"
#include "platform/win32/win32_events.h"
#include "platform/win32/win32_system.h"

int main(int argc, char** argv) {
  platform::win32::Win32Events events;
  platform::win32::Win32System system;
  app::EventLog log(events, system);
  for (int i = 1; i < argc; ++i) log.LogEvent(argv[i]);
  log.LogEvent("");
  return 0;
}
