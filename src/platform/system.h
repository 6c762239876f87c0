// What the machine is: version, folders, memory, screen, user, processor.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace platform {

// The version record (OSVERSIONINFO). A query the system refuses gives a
// record of zeros (platform 0).
struct VersionInfo {
  uint32_t major = 0;
  uint32_t minor = 0;
  uint32_t build = 0;
  uint32_t platformId = 0;  // 1 = the 98 family, 2 = the NT family
  std::string servicePack;  // szCSDVersion, e.g. "Service Pack 2" or " A"
};
constexpr uint32_t kPlatformWindows9x = 1;
constexpr uint32_t kPlatformWindowsNT = 2;

struct LocalTime {
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, millisecond = 0;
};

// What the processor's CPUID instruction answers for one leaf.
struct CpuidRegisters {
  uint32_t eax = 0, ebx = 0, ecx = 0, edx = 0;
};

class System {
 public:
  virtual ~System() = default;

  virtual VersionInfo Version() const = 0;
  virtual std::string WindowsDirectory() const = 0;  // no trailing backslash
  virtual std::string SystemDirectory() const = 0;   // no trailing backslash
  virtual std::string TempPath() const = 0;          // with a trailing backslash
  virtual uint64_t TotalPhysicalMemory() const = 0;  // bytes
  virtual int ScreenWidth() const = 0;
  virtual int ScreenHeight() const = 0;
  virtual int ColorBits() const = 0;
  virtual std::string UserName() const = 0;
  // GetSystemDefaultUILanguage, found in KERNEL32.DLL at run time: 0 on a
  // system that does not have it (the 98 family and NT 4).
  virtual uint16_t SystemDefaultUILanguage() const = 0;
  virtual bool IsAdministrator() const = 0;
  // CPUID with this leaf; nothing when the processor has no CPUID
  // instruction.
  virtual std::optional<CpuidRegisters> CpuId(uint32_t leaf) const = 0;
  // The processor's time-stamp counter (RDTSC).
  virtual uint64_t TimeStampCounter() const = 0;
  // The high-resolution performance counter and its counts per second.
  virtual uint64_t PerformanceCounter() const = 0;
  virtual uint64_t PerformanceFrequency() const = 0;
  virtual LocalTime Now() const = 0;

  // Windows Sockets 1.1 start-up; false when the system refuses it.
  virtual bool StartSockets() = 0;

  virtual std::optional<std::string> GetEnvironment(const std::string& name) const = 0;
  virtual bool SetEnvironment(const std::string& name, const std::string& value) = 0;
};

}  // namespace platform
