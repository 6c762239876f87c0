/*
 * Appends each delivered line to the log, opening and closing the file for each line under a
 * mutex.
 */
#include "platform/sim/sim_events.h"

#include <cstdio>

namespace platform::sim {

void SimEvents::Deliver(const std::string& line) {
  if (!attached_) return;
  std::lock_guard<std::mutex> lock(mutex_);
  if (std::FILE* f = std::fopen(path_.c_str(), "ab")) {
    std::fwrite(line.data(), 1, line.size(), f);
    std::fputc('\n', f);
    std::fclose(f);
  }
}

}  // namespace platform::sim
