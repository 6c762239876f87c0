// ICPUInfo: what the processor requirement asks of the processor. Its one
// implementation is CPUAssembly.
#pragma once

#include <cstdint>
#include <string>

namespace sysinfo {

class ICPUInfo {
 public:
  // False when the processor has no CPUID instruction; otherwise fills
  // everything, the clock included (a second of busy waiting), and returns
  // true.
  virtual bool Detect() = 0;
  // Time-stamp-counter ticks during one second of the performance counter.
  virtual uint64_t MeasureClockTicks() = 0;
  virtual int GetClockMHz() const = 0;
  // The name from the table of known processors, "unknown" for the rest.
  virtual std::string GetName() const = 0;
  // The twelve characters of leaf 0, e.g. "GenuineIntel".
  virtual std::string GetVendor() const = 0;
  virtual uint16_t GetFamily() const = 0;
  virtual uint16_t GetModel() const = 0;
  virtual uint16_t GetStepping() const = 0;
  virtual bool HasMMX() const = 0;
  virtual bool HasSSE() const = 0;
  virtual bool HasSSE2() const = 0;
  virtual bool Has3DNow() const = 0;
  virtual ~ICPUInfo() = default;
};

}  // namespace sysinfo
