#pragma once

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
  uint16_t UserDefaultUILanguage() const override { return config_.uiLanguage; }
  bool IsAdministrator() const override { return config_.administrator; }
  CpuIdentity Cpu() const override { return config_.cpu; }
  LocalTime Now() const override;
  bool StartSockets() override { return config_.socketsWork; }
  std::optional<std::string> GetEnvironment(const std::string& name) const override;
  bool SetEnvironment(const std::string& name, const std::string& value) override;

  const MachineConfig& config() const { return config_; }

 private:
  MachineConfig config_;
  mutable std::mutex mutex_;
  std::map<std::string, std::string> environment_;  // lower-case name -> value
};

}  // namespace platform::sim
