#include "app/setup_log.h"

#include <cstdio>
#include <fstream>

namespace app {

SetupLog::SetupLog(platform::Files& files, const platform::System& system)
    : files_(files), system_(system), start_(system.PerformanceCounter()) {}

std::string SetupLog::Stamp() const {
  const uint64_t frequency = system_.PerformanceFrequency();
  const uint64_t ticks = system_.PerformanceCounter() - start_;
  const uint64_t ms =
      frequency ? ticks / frequency * 1000 + ticks % frequency * 1000 / frequency : 0;
  char stamp[32];
  std::snprintf(stamp, sizeof stamp, "%9llu ms  ", static_cast<unsigned long long>(ms));
  return stamp;
}

bool SetupLog::Append(const std::string& text) {
  std::ofstream out(files_.NativePath(path_), std::ios::binary | std::ios::app);
  out << text;
  return static_cast<bool>(out);
}

bool SetupLog::Open(const std::string& path) {
  std::lock_guard<std::mutex> hold(lock_);
  const std::string before = path_;
  path_ = path;
  std::string text;
  for (const std::string& line : pending_) text += line;
  if (!Append(text)) {
    path_ = before;
    return false;
  }
  pending_.clear();
  return true;
}

void SetupLog::Line(const std::string& text) {
  std::string line = Stamp() + text + "\r\n";
  std::lock_guard<std::mutex> hold(lock_);
  if (path_.empty() || !Append(line)) pending_.push_back(std::move(line));
}

}  // namespace app
