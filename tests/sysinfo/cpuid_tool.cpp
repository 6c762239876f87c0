// cpuid_tool: the processor's own answer to programs on the host, read
// straight from the instruction, for the Windows probe test to compare
// with where the kernel's record (/proc/cpuinfo) differs from it.
// Prints "vendor=..." and "brand=..." (blanks around the brand removed).
#include <cpuid.h>

#include <cstdio>
#include <cstring>
#include <string>

int main() {
  unsigned r[4];
  if (__get_cpuid(0, &r[0], &r[1], &r[2], &r[3]) == 0) return 1;
  char vendor[13] = {};
  std::memcpy(vendor, &r[1], 4);
  std::memcpy(vendor + 4, &r[3], 4);
  std::memcpy(vendor + 8, &r[2], 4);
  char brand[49] = {};
  if (__get_cpuid_max(0x80000000, nullptr) >= 0x80000004)
    for (unsigned i = 0; i < 3; ++i) {
      __cpuid(0x80000002 + i, r[0], r[1], r[2], r[3]);
      std::memcpy(brand + 16 * i, r, 16);
    }
  std::string text = brand;
  text.erase(0, text.find_first_not_of(' '));
  text.erase(text.find_last_not_of(' ') + 1);
  std::printf("vendor=%s\nbrand=%s\n", vendor, text.c_str());
  return 0;
}
