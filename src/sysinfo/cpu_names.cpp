/*
 * Names a processor from its CPUID vendor text, family, model and extended values. CpuNameFor
 * first settles the two vendors named by vendor alone, hands family 15 to Family15Name, and
 * otherwise scans kNames for the first row whose vendor, family and combined model match; anything
 * unmatched gets "unknown".
 */
#include "sysinfo/cpu_names.h"

namespace sysinfo {

namespace {

// A row holding this model matches whatever model is given; only the Intel family 7 row uses it.
constexpr int kAnyModel = -1;

struct NameRow {
  const char* vendor;
  int family;
  int model;
  const char* name;
};

const char kIntel[] = "GenuineIntel";
const char kAmd[] = "AuthenticAMD";

// Families 4 to 7; family 15 is chosen in code below. The micro sign is
// byte 0xB5 of the ANSI code page.
constexpr NameRow kNames[] = {
    {kIntel, 4, 0, "INTEL 486 DX-25/33"},
    {kIntel, 4, 1, "INTEL 486 DX-50"},
    {kIntel, 4, 2, "INTEL 486 SX"},
    {kIntel, 4, 3, "INTEL 486 DX2"},
    {kIntel, 4, 4, "INTEL 486 SL"},
    {kIntel, 4, 5, "INTEL 486 SX2"},
    {kIntel, 4, 7, "INTEL 486 DX2-WB"},
    {kIntel, 4, 8, "INTEL 486 DX4"},
    {kIntel, 4, 9, "INTEL 486 DX4-WB"},
    {kIntel, 5, 0, "INTEL Pentium 60/66 A-step"},
    {kIntel, 5, 1, "INTEL Pentium 60/66"},
    {kIntel, 5, 2, "INTEL Pentium 75-200"},
    {kIntel, 5, 3, "INTEL OverDrive PODP5V83"},
    {kIntel, 5, 4, "INTEL Pentium MMX"},
    {kIntel, 5, 7, "INTEL Mobile Pentium 75-200"},
    {kIntel, 5, 8, "INTEL Mobile Pentium MMX"},
    {kIntel, 6, 1, "INTEL Pentium Pro A-Step"},
    {kIntel, 6, 2, "INTEL Pentium Pro"},
    {kIntel, 6, 3, "INTEL Pentium II Klamath"},
    {kIntel, 6, 5, "INTEL Pentium II Deschutes"},
    {kIntel, 6, 6, "INTEL Celeron Mendocino"},
    {kIntel, 6, 7, "INTEL Pentium III Katmai"},
    {kIntel, 6, 8, "INTEL Pentium III Coppermine"},
    {kIntel, 6, 9, "INTEL Mobile Pentium III"},
    {kIntel, 6, 10, "INTEL Pentium III (0.18um)"},
    {kIntel, 6, 11, "INTEL Pentium III (0.13um)"},
    {kIntel, 7, kAnyModel, "INTEL Itanium"},
    {kAmd, 4, 3, "AMD 486 DX2"},
    {kAmd, 4, 7, "AMD 486 DX2-WB"},
    {kAmd, 4, 8, "AMD 486 DX4"},
    {kAmd, 4, 9, "AMD 486 DX4-WB"},
    {kAmd, 4, 14, "AMD Am5x86-WT"},
    {kAmd, 4, 15, "AMD Am5x86-WB"},
    {kAmd, 5, 0, "AMD K5 SSA5"},
    {kAmd, 5, 1, "AMD K5"},
    {kAmd, 5, 2, "AMD K5"},
    {kAmd, 5, 3, "AMD K5"},
    {kAmd, 5, 6, "AMD K6"},
    {kAmd, 5, 7, "AMD K6"},
    {kAmd, 5, 8, "AMD K6-2"},
    {kAmd, 5, 9, "AMD K6-3"},
    {kAmd, 5, 13, "AMD K6-3+"},
    {kAmd, 6, 0, "AMD Athlon (25um)"},
    {kAmd, 6, 1, "AMD Athlon (25um)"},
    {kAmd, 6, 2, "AMD Athlon (18um)"},
    {kAmd, 6, 3, "AMD Duron"},
    {kAmd, 6, 4, "AMD Athlon Thunderbird"},
    {kAmd, 6, 6, "AMD Athlon Palamino"},
    {kAmd, 6, 7, "AMD Duron Morgan"},
    {kAmd, 6, 8, "AMD Athlon Thoroughbred"},
    {kAmd, 6, 10, "AMD Athlon Barton"},
};

const char kUnknown[] = "unknown";

// Family 15 (the Pentium 4, Itanium 2 and Athlon 64 generation): the
// extended family tells the Itanium 2 apart, the model with the extended
// model above it the process generation.
std::string Family15Name(const std::string& vendor, uint16_t model, uint16_t extendedFamily,
                         uint16_t extendedModel) {
  // The extended model sits above the four model bits: model 2 with extended model 0 gives 2, and
  // model 4 with extended model 1 gives 20, which no case below names.
  const int fullModel = (extendedModel << 4) | model;
  if (vendor == kIntel) {
    if (extendedFamily == 1) return "INTEL Itanium 2 (IA-64)";
    // Intel family 15 with an extended family other than 0 or 1 has no name here.
    if (extendedFamily != 0) return kUnknown;
    // Models 0 and 1 share this name; an Intel full model above 3 falls to unknown.
    if (fullModel <= 1) return "INTEL Pentium IV (0.18 \xB5m)";
    if (fullModel == 2) return "INTEL Pentium IV (0.13 \xB5m)";
    if (fullModel == 3) return "INTEL Pentium IV (0.09 \xB5m)";
    return kUnknown;
  }
  // AMD family 15 is named only for extended family 0 and full models 4 and 5; e.g. model 4 with
  // extended model 0 is "AMD Athlon 64".
  if (vendor == kAmd && extendedFamily == 0) {
    if (fullModel == 4) return "AMD Athlon 64";
    if (fullModel == 5) return "AMD Athlon 64FX Operon";
  }
  return kUnknown;
}

}  // namespace

std::string CpuNameFor(const std::string& vendor, uint16_t family, uint16_t model,
                       uint16_t extendedFamily, uint16_t extendedModel) {
  // These two vendors get one name whatever their family and model, before the family-15 and table
  // checks.
  if (vendor == "CyrixInstead") return "Cyrix";
  if (vendor == "CentaurHauls") return "Centaur";
  if (family == 15) return Family15Name(vendor, model, extendedFamily, extendedModel);
  // A later family-6 processor (extended model above 0) is none of the old
  // ones whose model field it repeats.
  const int fullModel = (extendedModel << 4) | model;
  // The table is searched in order and the first match wins; e.g. GenuineIntel, family 6, model 8,
  // extended model 0 gives "INTEL Pentium III Coppermine", while extended model 1 makes the full
  // model 24, which no row holds, so the result is unknown.
  for (const NameRow& row : kNames)
    if (vendor == row.vendor && family == row.family &&
        (row.model == kAnyModel || fullModel == row.model))
      return row.name;
  return kUnknown;
}

}  // namespace sysinfo
