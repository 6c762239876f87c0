// The table that names a processor by its vendor, family and model.
#pragma once

#include <cstdint>
#include <string>

namespace sysinfo {

// The longest name in the table.
constexpr size_t kMaxCpuName = 34;

// The vendor text is compared whole and exactly. The extended values are
// those the processors publish (CPUID leaf 1: extended family in bits 20
// to 27 for family 15, extended model in bits 16 to 19 for families 6 and
// 15, 0 otherwise); the model with the extended model above it selects the
// row, and family 15 also selects on the extended family. Anything without
// a row is "unknown".
std::string CpuNameFor(const std::string& vendor, uint16_t family, uint16_t model,
                       uint16_t extendedFamily, uint16_t extendedModel);

}  // namespace sysinfo
