/*
 * Checks the running machine against the SYSTEM section's requirements through the system service,
 * each probe answering 1 or 0. The operating-system probe reads the shared version record,
 * collecting it on first use, and tests the mask bit by bit with CountsAs; the screen probe parses
 * its text with LeadingNumber and the colour probe maps its text with RequiredColorBits.
 */
#include "sysinfo/req.h"

#include <climits>
#include <string_view>

namespace sysinfo {

namespace {

// The bits from the highest down, in the order the probe tests them.
constexpr int kBitsHighFirst[] = {kOsNone, kOsVIS, kOsNET,  kOsXP, kOs2000,
                                  kOsNT4,  kOsME,  kOs98SE, kOs98};

// A number as atoi reads it (leading blanks, a sign, the digits that
// follow, anything else 0), an overflow clamped.
int LeadingNumber(std::string_view text) {
  // E.g. " -12px" gives -12, "abc" gives 0 and "99999999999" gives INT_MAX.
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  long long value = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
    if ((value = value * 10 + (text[i] - '0')) > INT_MAX) value = INT_MAX;
  return static_cast<int>(negative ? -value : value);
}

}  // namespace

bool CReq::CountsAs(int bit, const platform::VersionInfo& v) {
  // The 98 family keeps its version in the build number's high word.
  const uint32_t build = v.build & 0xFFFF;
  const bool nt = v.platformId == platform::kPlatformWindowsNT;
  switch (bit) {
    case kOs98:
      return v.major == 4 && v.minor == 10 && build <= 2183;
    case kOs98SE:
      return v.major == 4 && v.minor == 10 && build >= 2183;
    case kOsME:
      return v.major == 4 && v.minor == 90;
    case kOsNT4:
      return v.major == 4 && v.minor == 0;
    case kOs2000:
      return v.major == 5 && v.minor == 0;
    case kOsXP:
      return nt && v.major == 5 && v.minor == 1;
    case kOsNET:
      return nt && v.major == 5 && v.minor == 2;
    case kOsVIS:
      return nt && v.major == 6;
    default:
      return false;
  }
}

int CReq::CheckOperatingSystem(int mask) {
  const platform::VersionInfo& running = CollectedVersion(system_, version_).info;
  // A set bit, or a clear one the system is not, only logs "bit 1" or "bit 0" and goes on; kOsNone
  // never counts, so it is only logged. E.g. mask 48 on NT 5.1 passes, while a mask without bit 2
  // fails on 4.10 build 2222.
  for (int bit : kBitsHighFirst) {
    const bool set = (mask & bit) != 0;
    if (!set && CountsAs(bit, running)) return 0;
    Log(std::to_string(bit) + " " + (set ? "1" : "0"));
  }
  return 1;
}

int CReq::CheckMemory(int requiredMegabytes) const {
  // E.g. exactly 512 MiB gives 513 and a little under 512 MiB gives 512, so a requirement of 512
  // passes both; a requirement of 0 or below always passes.
  const uint64_t megabytes = (system_.TotalPhysicalMemory() >> 20) + 1;
  return requiredMegabytes > 0 && megabytes < static_cast<uint64_t>(requiredMegabytes) ? 0 : 1;
}

int CReq::CheckScreen(const std::string& requirement) const {
  if (requirement == "Any resolution") return 1;
  const int width = system_.ScreenWidth(), height = system_.ScreenHeight();
  const size_t x = requirement.find('x');
  // "800x600" asks 800 by 600 and "600" asks width 0 and height 600; text that is no number asks
  // 0, which every screen meets.
  const int requiredWidth = x == std::string::npos ? 0 : LeadingNumber(requirement.substr(0, x));
  const int requiredHeight =
      LeadingNumber(x == std::string::npos ? requirement : requirement.substr(x + 1));
  return width < requiredWidth || height < requiredHeight ? 0 : 1;
}

int CReq::RequiredColorBits(const std::string& requirement) {
  if (requirement == "256 colors") return 8;
  if (requirement == "65.636 colors") return 16;
  if (requirement == "24bit colors") return 24;
  if (requirement == "32bit colors") return 32;
  return 0;
}

int CReq::CheckColorDepth(const std::string& requirement) const {
  return system_.ColorBits() < RequiredColorBits(requirement) ? 0 : 1;
}

}  // namespace sysinfo
