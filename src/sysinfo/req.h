// CReq: the four probes of the machine against the SYSTEM section's
// requirements: operating system, physical memory, screen resolution and
// colour depth. Each returns 1 when the requirement is met, else 0.
#pragma once

#include <functional>
#include <string>

#include "platform/system.h"
#include "sysinfo/version_record.h"

namespace sysinfo {

// Where the probes' diagnostic lines go (the event log).
using ProbeLog = std::function<void(const std::string&)>;

// The operating-system mask: bit i stands for system i of the SYSTEM
// section's os0 to os7; 256 stands for no system.
enum OsBit : int {
  kOs98 = 1,     // 4.10 up to build 2183
  kOs98SE = 2,   // 4.10 from build 2183
  kOsME = 4,     // 4.90
  kOsNT4 = 8,    // 4.0, either platform
  kOs2000 = 16,  // 5.0, either platform
  kOsXP = 32,    // NT 5.1
  kOsNET = 64,   // NT 5.2
  kOsVIS = 128,  // NT 6.x
  kOsNone = 256,
};
constexpr int kEverySystem = 255;

class CReq {
 public:
  // `version` is collected on the first operating-system probe unless it
  // was already.
  CReq(const platform::System& system, VersionRecord& version, ProbeLog log = {})
      : system_(system), version_(version), log_(std::move(log)) {}

  // 1 unless the running system is one whose bit is clear in `mask`; a
  // system none of the bits describes passes.
  int CheckOperatingSystem(int mask);
  // 1 when the physical memory in megabytes, plus 1, reaches the
  // requirement.
  int CheckMemory(int requiredMegabytes) const;
  // "WIDTHxHEIGHT", or "Any resolution"; a text without "x" is all height.
  int CheckScreen(const std::string& requirement) const;
  // "256 colors", "65.636 colors", "24bit colors" or "32bit colors"; any
  // other text requires nothing.
  int CheckColorDepth(const std::string& requirement) const;

  // Whether a system of this version counts as the system of `bit`.
  static bool CountsAs(int bit, const platform::VersionInfo& version);
  // The bits per pixel a colour text asks for.
  static int RequiredColorBits(const std::string& requirement);

 private:
  void Log(const std::string& text) const {
    if (log_) log_(text);
  }

  const platform::System& system_;
  VersionRecord& version_;
  ProbeLog log_;
};

}  // namespace sysinfo
