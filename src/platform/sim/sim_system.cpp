#include "platform/sim/sim_system.h"

#include <chrono>
#include <cstdio>
#include <ctime>

#include "platform/windows_text.h"

namespace platform::sim {

SimSystem::SimSystem(MachineConfig config) : config_(std::move(config)) {
  for (const auto& [name, value] : config_.environment) environment_[LowerName(name)] = value;
}

std::string SimSystem::TempPath() const {
  std::string temp = config_.tempFolder;
  if (temp.empty() || temp.back() != '\\') temp += '\\';
  return temp;
}

LocalTime SimSystem::Now() const {
  LocalTime t;
  if (!config_.fixedClock.empty() &&
      std::sscanf(config_.fixedClock.c_str(), "%d-%d-%d %d:%d:%d", &t.year, &t.month, &t.day,
                  &t.hour, &t.minute, &t.second) == 6)
    return t;
  auto now = std::chrono::system_clock::now();
  std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&seconds, &local);
  t.year = local.tm_year + 1900;
  t.month = local.tm_mon + 1;
  t.day = local.tm_mday;
  t.hour = local.tm_hour;
  t.minute = local.tm_min;
  t.second = local.tm_sec;
  t.millisecond = static_cast<int>(
      std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000);
  return t;
}

std::optional<std::string> SimSystem::GetEnvironment(const std::string& name) const {
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = environment_.find(LowerName(name));
  if (it == environment_.end()) return std::nullopt;
  return it->second;
}

bool SimSystem::SetEnvironment(const std::string& name, const std::string& value) {
  if (name.empty() || name.find('=') != std::string::npos) return false;
  std::lock_guard<std::mutex> lock(mutex_);
  environment_[LowerName(name)] = value;
  return true;
}

}  // namespace platform::sim
