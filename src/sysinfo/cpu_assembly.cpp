/*
 * CPUAssembly::Detect reads the processor through system_'s CpuId. It takes the vendor text from
 * leaf 0, the signature and feature bits from leaf 1 and the first extended leaf, and the brand
 * text from ReadBrand. It then times the timestamp counter with MeasureClockTicks. GetClockMHz
 * reads only the tick count that Detect stored.
 */
#include "sysinfo/cpu_assembly.h"

#include <cstring>

#include "sysinfo/cpu_names.h"

namespace sysinfo {

namespace {

constexpr uint32_t kExtendedLeaves = 0x80000000;
constexpr uint32_t kBrandFirst = 0x80000002, kBrandLast = 0x80000004;

// A register's four bytes in memory order (the lowest first).
void PutRegister(char* at, uint32_t value) {
  // Lowest byte first: 0x04030201 writes 01 02 03 04.
  for (int i = 0; i < 4; ++i) at[i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

std::string TextUpToZero(const char* bytes, size_t size) {
  // strnlen stops at the first zero or at `size`, so a buffer without a zero still gives a bounded
  // string.
  return std::string(bytes, strnlen(bytes, size));
}

}  // namespace

bool CPUAssembly::Detect() {
  const std::optional<platform::CpuidRegisters> leaf0 = system_.CpuId(0);
  // Returning before the resets leaves the results of an earlier Detect as they were.
  if (!leaf0) return false;
  vendor_.clear();
  name_.clear();
  clockTicks_ = 0;
  features_ = 0;

  // The vendor text takes its registers in the order EBX, EDX, ECX.
  char vendor[12];
  PutRegister(vendor, leaf0->ebx);
  PutRegister(vendor + 4, leaf0->edx);
  PutRegister(vendor + 8, leaf0->ecx);
  vendor_ = TextUpToZero(vendor, sizeof vendor);

  // A leaf that cannot be read counts as all zeros: no feature bits and family 0.
  const platform::CpuidRegisters leaf1 = system_.CpuId(1).value_or(platform::CpuidRegisters{});
  const uint32_t signature = leaf1.eax, standard = leaf1.edx;
  const uint32_t topExtended =
      system_.CpuId(kExtendedLeaves).value_or(platform::CpuidRegisters{}).eax;
  uint32_t extended = 0;
  // The top extended leaf counts only when it has the high bit set and reaches 0x80000001.
  if ((topExtended & kExtendedLeaves) != 0 && topExtended >= kExtendedLeaves + 1)
    extended = system_.CpuId(kExtendedLeaves + 1).value_or(platform::CpuidRegisters{}).edx;

  if (standard & (1u << 23)) features_ |= kMmx;
  if (extended & (1u << 31)) features_ |= k3DNow;
  if (standard & (1u << 25)) features_ |= kSse;
  if (standard & (1u << 26)) features_ |= kSse2;

  family_ = (signature >> 8) & 0xF;
  model_ = (signature >> 4) & 0xF;
  stepping_ = signature & 0xF;
  // Signature 0x6F2 gives family 6, model 0xF, stepping 2 and extended model 0.
  extendedFamily_ = family_ == 15 ? (signature >> 20) & 0xFF : 0;
  extendedModel_ = family_ == 6 || family_ == 15 ? (signature >> 16) & 0xF : 0;
  brand_ = ReadBrand(topExtended);

  clockTicks_ = MeasureClockTicks();
  name_ = CpuNameFor(vendor_, family_, model_, extendedFamily_, extendedModel_);
  return true;
}

std::string CPUAssembly::ReadBrand(uint32_t topExtendedLeaf) const {
  // All three brand leaves must exist, so the top leaf must be at least 0x80000004.
  if ((topExtendedLeaf & kExtendedLeaves) == 0 || topExtendedLeaf < kBrandLast) return {};
  char bytes[48];
  for (uint32_t leaf = kBrandFirst; leaf <= kBrandLast; ++leaf) {
    const platform::CpuidRegisters r = system_.CpuId(leaf).value_or(platform::CpuidRegisters{});
    char* at = bytes + (leaf - kBrandFirst) * 16;
    PutRegister(at, r.eax);
    PutRegister(at + 4, r.ebx);
    PutRegister(at + 8, r.ecx);
    PutRegister(at + 12, r.edx);
  }
  // Some processors right-align the text with blanks.
  std::string brand = TextUpToZero(bytes, sizeof bytes);
  const size_t first = brand.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return brand.substr(first, brand.find_last_not_of(' ') - first + 1);
}

uint64_t CPUAssembly::MeasureClockTicks() {
  const uint64_t frequency = system_.PerformanceFrequency();
  if (frequency == 0) return 0;  // no performance counter to measure against
  const uint64_t start = system_.TimeStampCounter();
  // The loop spins until one second of the performance counter (`frequency` ticks) has passed, so
  // the timestamp delta is ticks per second and Detect blocks for that long.
  const uint64_t target = system_.PerformanceCounter() + frequency;
  while (system_.PerformanceCounter() < target) {
  }
  return system_.TimeStampCounter() - start;
}

int CPUAssembly::GetClockMHz() const {
  // The division truncates: 2,399,999,999 ticks gives 2399.
  return static_cast<int>(clockTicks_ / 1000000);
}

}  // namespace sysinfo
