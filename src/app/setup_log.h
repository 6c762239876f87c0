// The run log a person or a deployment tool reads after the run: one line
// per step, each with the milliseconds since the run started. Lines written
// before the file is known are kept and written when it opens.
#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/system.h"

namespace app {

class SetupLog {
 public:
  SetupLog(platform::Files& files, const platform::System& system);

  // Starts writing to this file (a Windows path), the lines so far first.
  // False when it cannot be created; the lines stay in memory.
  bool Open(const std::string& path);
  const std::string& path() const { return path_; }

  // Safe from any thread.
  void Line(const std::string& text);

 private:
  std::string Stamp() const;
  bool Append(const std::string& text);

  platform::Files& files_;
  const platform::System& system_;
  const uint64_t start_;
  std::mutex lock_;
  std::string path_;
  std::vector<std::string> pending_;
};

}  // namespace app
