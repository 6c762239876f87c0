#pragma once

#include <mutex>
#include <string>

#include "platform/events.h"

namespace platform::sim {

// With a monitor attached, every line goes to events.log, one per line;
// without one, lines are dropped as they are when no monitor window runs.
class SimEvents : public EventSink {
 public:
  SimEvents(std::string logPath, bool monitorAttached)
      : path_(std::move(logPath)), attached_(monitorAttached) {}
  void Deliver(const std::string& line) override;

 private:
  std::string path_;
  bool attached_;
  std::mutex mutex_;
};

}  // namespace platform::sim
