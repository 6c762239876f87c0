/*
 * Declares the machine and session queries over Windows: version, folders, memory, screen, user,
 * language, administrator check, processor identification and counters, local time, sockets and
 * environment variables. Only StartSockets and SetEnvironment are non-const.
 */
#pragma once

#include "platform/system.h"

namespace platform::win32 {

class Win32System : public System {
 public:
  VersionInfo Version() const override;
  std::string WindowsDirectory() const override;
  std::string SystemDirectory() const override;
  std::string TempPath() const override;
  uint64_t TotalPhysicalMemory() const override;
  int ScreenWidth() const override;
  int ScreenHeight() const override;
  int ColorBits() const override;
  std::string UserName() const override;
  uint16_t SystemDefaultUILanguage() const override;
  bool IsAdministrator() const override;
  std::optional<CpuidRegisters> CpuId(uint32_t leaf) const override;
  uint64_t TimeStampCounter() const override;
  uint64_t PerformanceCounter() const override;
  uint64_t PerformanceFrequency() const override;
  LocalTime Now() const override;
  bool StartSockets() override;
  std::optional<std::string> GetEnvironment(const std::string& name) const override;
  bool SetEnvironment(const std::string& name, const std::string& value) override;
};

}  // namespace platform::win32
