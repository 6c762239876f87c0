// machine.ini: what a simulated machine is. Read once when the machine
// opens; every value the services answer comes from here.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/system.h"

namespace platform::sim {

// The brand leaves hold 48 bytes, the last one a zero.
constexpr size_t kMaxCpuBrand = 47;

// The processor: what its CPUID leaves answer and its clock.
struct SimCpu {
  std::string vendor;        // leaf 0, exactly 12 characters; empty: no CPUID at all
  uint32_t signature = 0;    // leaf 1 EAX
  uint32_t features = 0;     // leaf 1 EDX
  uint32_t extFeatures = 0;  // leaf 0x80000001 EDX
  std::string brand;         // leaves 0x80000002..4, at most 47 characters
  uint32_t clockMhz = 0;     // what the time-stamp counter counts per microsecond
};

struct NetworkEndpoint {
  std::string address;  // 127.x.x.x
  uint16_t port = 0;
  bool operator==(const NetworkEndpoint&) const = default;
};

// "127.0.0.1:8080" (or "localhost:8080"); false for anything that is not a
// loopback address with a port.
bool ParseNetworkEndpoint(const std::string& text, NetworkEndpoint* endpoint);

struct MachineConfig {
  std::string profileName;
  VersionInfo version;
  uint64_t memoryMb = 0;
  int screenWidth = 0, screenHeight = 0, colorBits = 0;
  std::string userName;
  std::string organization;
  uint16_t uiLanguage = 0x409;
  bool administrator = true;
  SimCpu cpu;
  std::string windowsFolder, systemFolder, tempFolder;  // Windows paths
  char mediaDrive = 'D';
  // Optional fixed clock "YYYY-MM-DD HH:MM:SS" for reproducible runs.
  std::string fixedClock;
  std::map<int, std::string> shellFolders;         // CSIDL -> Windows path
  std::map<std::string, std::string> environment;  // process environment
  std::map<std::string, bool> libraries;           // lower-case DLL name -> loads
  std::vector<std::string> folders;                // created with the machine
  bool socketsWork = true;
  // Top-level windows of other programs, each "CLASS" or "CLASS|TITLE".
  std::vector<std::string> runningWindows;
  // The machine's network: host names ("name", or "name:port" for one port
  // only) and where they lead, always a port on this host's loopback. A
  // name not listed cannot be reached.
  std::map<std::string, NetworkEndpoint> hosts;
  // A PEM file of the root certificates the machine trusts (a path on the
  // host); empty trusts the host's own.
  std::string trustedRoots;
  // Drives that are nearly full: the letter (upper case) and the kilobytes
  // still free on it; a copy that does not fit fails as on a full disk.
  std::map<char, uint64_t> driveFreeKb;
};

// Parses machine.ini text. On failure returns false and sets `error` to
// "<what is wrong>" naming the line.
bool ParseMachineConfig(const std::string& text, MachineConfig* config, std::string* error);
std::string FormatMachineConfig(const MachineConfig& config);

}  // namespace platform::sim
