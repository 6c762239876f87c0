// sysinfo_probe: what the requirement probes measure on this machine and
// display, and whether a screen and a colour requirement are met there.
//   sysinfo_probe SCREEN COLORS [display]
//     e.g. sysinfo_probe 1024x768 "24bit colors"; "display" leaves out the
//     processor (its clock takes a second to measure)
// Prints one "name=value" per line.
#include <cstdio>
#include <string>

#include "platform/win32/win32_system.h"
#include "sysinfo/cpu_assembly.h"
#include "sysinfo/req.h"

int main(int argc, char** argv) {
  if (argc < 3) return 2;
  platform::win32::Win32System system;
  if (argc < 4 || std::string(argv[3]) != "display") {
    sysinfo::CPUAssembly cpu(system);
    if (!cpu.Detect()) {
      std::printf("cpuid=none\n");
      return 1;
    }
    std::printf("vendor=%s\n", cpu.GetVendor().c_str());
    std::printf("brand=%s\n", cpu.GetBrand().c_str());
    std::printf("name=%s\n", cpu.GetName().c_str());
    std::printf("mhz=%d\n", cpu.GetClockMHz());
    std::printf("memory_mb=%llu\n",
                static_cast<unsigned long long>(system.TotalPhysicalMemory() >> 20));
  }
  std::printf("screen=%dx%d\n", system.ScreenWidth(), system.ScreenHeight());
  std::printf("colors=%d\n", system.ColorBits());
  sysinfo::VersionRecord version;
  sysinfo::CReq req(system, version);
  std::printf("screen_met=%d\n", req.CheckScreen(argv[1]));
  std::printf("colors_met=%d\n", req.CheckColorDepth(argv[2]));
  return 0;
}
