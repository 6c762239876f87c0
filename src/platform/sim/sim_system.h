#pragma once

#include <atomic>
#include <map>
#include <mutex>

#include "platform/sim/machine_config.h"
#include "platform/system.h"

namespace platform::sim {

class SimSystem : public System {
 public:
  explicit SimSystem(MachineConfig config);

  VersionInfo Version() const override { return config_.version; }
  std::string WindowsDirectory() const override { return config_.windowsFolder; }
  std::string SystemDirectory() const override { return config_.systemFolder; }
  std::string TempPath() const override;
  uint64_t TotalPhysicalMemory() const override { return config_.memoryMb * 1024 * 1024; }
  int ScreenWidth() const override { return config_.screenWidth; }
  int ScreenHeight() const override { return config_.screenHeight; }
  int ColorBits() const override { return config_.colorBits; }
  std::string UserName() const override { return config_.userName; }
  // machine.ini's ui_language, on the systems that know the call.
  uint16_t SystemDefaultUILanguage() const override;
  bool IsAdministrator() const override { return config_.administrator; }
  std::optional<CpuidRegisters> CpuId(uint32_t leaf) const override;
  // Both counters run on the machine's own time, not the host's: every
  // reading of the performance counter moves it on by one count (one
  // microsecond), and the time-stamp counter is that time at the
  // machine's clock. A wait of a second on the counter ends at once and
  // measures exactly clock_mhz.
  uint64_t TimeStampCounter() const override { return counter_.load() * config_.cpu.clockMhz; }
  uint64_t PerformanceCounter() const override { return counter_.fetch_add(1) + 1; }
  uint64_t PerformanceFrequency() const override { return kCounterFrequency; }
  LocalTime Now() const override;
  bool StartSockets() override { return config_.socketsWork; }
  std::optional<std::string> GetEnvironment(const std::string& name) const override;
  bool SetEnvironment(const std::string& name, const std::string& value) override;

  const MachineConfig& config() const { return config_; }

  static constexpr uint64_t kCounterFrequency = 1000000;

 private:
  MachineConfig config_;
  mutable std::atomic<uint64_t> counter_{0};
  mutable std::mutex mutex_;
  std::map<std::string, std::string> environment_;  // lower-case name -> value
};

}  // namespace platform::sim
