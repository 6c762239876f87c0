// CPUAssembly: the processor identified through CPUID and its clock
// measured with the time-stamp counter against the performance counter,
// both asked of the system service.
#pragma once

#include <cstdint>
#include <string>

#include "platform/system.h"
#include "sysinfo/cpu_info.h"

namespace sysinfo {

class CPUAssembly : public ICPUInfo {
 public:
  explicit CPUAssembly(const platform::System& system) : system_(system) {}

  bool Detect() override;
  uint64_t MeasureClockTicks() override;
  int GetClockMHz() const override;
  std::string GetName() const override { return name_; }
  std::string GetVendor() const override { return vendor_; }
  uint16_t GetFamily() const override { return family_; }
  uint16_t GetModel() const override { return model_; }
  uint16_t GetStepping() const override { return stepping_; }
  bool HasMMX() const override { return (features_ & kMmx) != 0; }
  bool HasSSE() const override { return (features_ & kSse) != 0; }
  bool HasSSE2() const override { return (features_ & kSse2) != 0; }
  bool Has3DNow() const override { return (features_ & k3DNow) != 0; }

  // Beyond the interface: the brand text of leaves 0x80000002 to 4 without
  // the blanks around it (empty when the processor has none), and the
  // extended family and model as CpuNameFor takes them.
  std::string GetBrand() const { return brand_; }
  uint16_t GetExtendedFamily() const { return extendedFamily_; }
  uint16_t GetExtendedModel() const { return extendedModel_; }

 private:
  static constexpr uint32_t kMmx = 1, k3DNow = 2, kSse = 4, kSse2 = 8;

  std::string ReadBrand(uint32_t topExtendedLeaf) const;

  const platform::System& system_;
  // What Detect fills; all zero until then.
  std::string vendor_;
  std::string name_;
  std::string brand_;
  uint64_t clockTicks_ = 0;
  uint16_t family_ = 0;
  uint16_t model_ = 0;
  uint16_t stepping_ = 0;
  uint16_t extendedFamily_ = 0;
  uint16_t extendedModel_ = 0;
  uint32_t features_ = 0;
};

}  // namespace sysinfo
