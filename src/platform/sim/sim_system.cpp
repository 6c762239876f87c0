/*
 * Answers the system queries from a fixed MachineConfig, so every reading except the clock, the
 * counters and the environment is a configured value. The environment is copied at construction
 * into a map keyed by lower-cased names. It is the only state changed afterwards and is guarded by
 * mutex_. CPUID answers are assembled from the configured vendor, signature, feature words and
 * brand text.
 */
#include "platform/sim/sim_system.h"

#include <chrono>
#include <cstdio>
#include <ctime>

#include "platform/windows_text.h"

namespace platform::sim {

SimSystem::SimSystem(MachineConfig config) : config_(std::move(config)) {
  // Names are lower-cased so that lookups ignore case; configured names differing only in case end
  // up as one entry.
  for (const auto& [name, value] : config_.environment) environment_[LowerName(name)] = value;
}

std::string SimSystem::TempPath() const {
  std::string temp = config_.tempFolder;
  // For example, C:\TEMP becomes C:\TEMP\, and an empty folder gives a lone backslash.
  if (temp.empty() || temp.back() != '\\') temp += '\\';
  return temp;
}

uint16_t SimSystem::SystemDefaultUILanguage() const {
  const VersionInfo& v = config_.version;
  // Only the NT family from major version 5 on answers; every other system gets 0.
  if (v.platformId != kPlatformWindowsNT || v.major < 5) return 0;
  return config_.uiLanguage;
}

LocalTime SimSystem::Now() const {
  LocalTime t;
  // The fixed clock is used only when all six fields parse; otherwise the host's local time is
  // read. The fixed clock never sets millisecond.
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

namespace {

// Four bytes of `text` from `at` as a register holds them (the first byte
// lowest), zeros past its end.
uint32_t TextRegister(const std::string& text, size_t at) {
  uint32_t value = 0;
  for (size_t i = 0; i < 4 && at + i < text.size(); ++i)
    value |= uint32_t(static_cast<unsigned char>(text[at + i])) << (8 * i);
  return value;
}

}  // namespace

std::optional<CpuidRegisters> SimSystem::CpuId(uint32_t leaf) const {
  const SimCpu& cpu = config_.cpu;
  // An empty vendor answers as a processor without CPUID.
  if (cpu.vendor.empty()) return std::nullopt;
  // A processor without a brand or extended features has no extended
  // leaves: leaf 0x80000000 leaves the top bit clear.
  const uint32_t extendedTop = !cpu.brand.empty() ? 0x80000004 : cpu.extFeatures ? 0x80000001 : 0;
  CpuidRegisters r;
  if (leaf == 0) {
    // Leaf 1 is reported as the highest standard leaf, and the vendor's 12 bytes go into ebx, edx
    // and ecx in that order.
    r.eax = 1;
    r.ebx = TextRegister(cpu.vendor, 0);
    r.edx = TextRegister(cpu.vendor, 4);
    r.ecx = TextRegister(cpu.vendor, 8);
  } else if (leaf == 1) {
    r.eax = cpu.signature;
    r.edx = cpu.features;
  } else if (leaf == 0x80000000) {
    r.eax = extendedTop;
  } else if (leaf == 0x80000001 && extendedTop >= leaf) {
    r.edx = cpu.extFeatures;
  } else if (leaf >= 0x80000002 && leaf <= extendedTop) {
    // Each brand leaf carries 16 bytes: 0x80000003 reads bytes 16 to 31, with zeros past the
    // brand's end.
    const size_t at = (leaf - 0x80000002) * 16;
    r.eax = TextRegister(cpu.brand, at);
    r.ebx = TextRegister(cpu.brand, at + 4);
    r.ecx = TextRegister(cpu.brand, at + 8);
    r.edx = TextRegister(cpu.brand, at + 12);
  }
  // Leaves outside these cases return the registers as constructed rather than nullopt.
  return r;
}

std::optional<std::string> SimSystem::GetEnvironment(const std::string& name) const {
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = environment_.find(LowerName(name));
  if (it == environment_.end()) return std::nullopt;
  return it->second;
}

bool SimSystem::SetEnvironment(const std::string& name, const std::string& value) {
  // An empty name or one containing '=' is refused; setting an existing name again replaces its
  // value.
  if (name.empty() || name.find('=') != std::string::npos) return false;
  std::lock_guard<std::mutex> lock(mutex_);
  environment_[LowerName(name)] = value;
  return true;
}

}  // namespace platform::sim
