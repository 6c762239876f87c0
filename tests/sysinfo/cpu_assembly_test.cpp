// The processor identified on each shipped machine through its CPUID
// answers and its clock, and the name table's edges.
#include "sysinfo/cpu_assembly.h"

#include <gtest/gtest.h>

#include <chrono>

#include "platform/sim/sim_system.h"
#include "support/scratch_machine.h"
#include "sysinfo/cpu_names.h"

namespace {

using sysinfo::CpuNameFor;

// One row per shipped sim profile: what CPUAssembly must report after Detect on that profile's
// machine. An empty brand means GetBrand is expected to return an empty string.
struct Expected {
  const char* profile;
  const char* vendor;
  uint16_t family, model, stepping;
  const char* name;
  const char* brand;
  int mhz;
  bool mmx, sse, sse2, threeDNow;
};

// Rows whose name is "unknown" still expect a brand: the name table has no entry for that family
// and model, yet the brand string comes through on its own.
const Expected kProfiles[] = {
    {"98", "GenuineIntel", 6, 5, 2, "INTEL Pentium II Deschutes", "", 350, true, false, false,
     false},
    {"98se", "GenuineIntel", 6, 7, 2, "INTEL Pentium III Katmai", "", 500, true, true, false,
     false},
    {"me", "AuthenticAMD", 6, 4, 2, "AMD Athlon Thunderbird", "AMD Athlon(tm) Processor", 900, true,
     false, false, true},
    {"nt4", "GenuineIntel", 6, 3, 4, "INTEL Pentium II Klamath", "", 266, true, false, false,
     false},
    {"2000", "GenuineIntel", 6, 8, 6, "INTEL Pentium III Coppermine", "", 800, true, true, false,
     false},
    {"xp", "GenuineIntel", 15, 2, 9, "INTEL Pentium IV (0.13 \xB5m)",
     "Intel(R) Pentium(R) 4 CPU 2.80GHz", 2800, true, true, true, false},
    {"2003", "AuthenticAMD", 15, 5, 1, "AMD Athlon 64FX Operon", "AMD Opteron(tm) Processor 244",
     1800, true, true, true, true},
    {"vista", "GenuineIntel", 6, 15, 6, "unknown", "Intel(R) Core(TM)2 CPU 6600 @ 2.40GHz", 2400,
     true, true, true, false},
    {"10", "GenuineIntel", 6, 14, 10, "unknown", "Intel(R) Core(TM) i5-8400 CPU @ 2.80GHz", 2800,
     true, true, true, false},
};

}  // namespace

// Each pass opens a fresh ScratchMachine that is removed at the end of the pass, so no profile
// sees another's state; SCOPED_TRACE labels any failure with its profile.
TEST(CPUAssembly, EachShippedMachineIsIdentifiedFromItsMachineIni) {
  for (const Expected& e : kProfiles) {
    SCOPED_TRACE(e.profile);
    testsupport::ScratchMachine scratch(e.profile);
    ASSERT_TRUE(scratch.ok());
    sysinfo::CPUAssembly cpu(scratch.platform().system);
    // The clock starts after the machine is open, so only Detect itself counts toward the bound
    // below.
    const auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(cpu.Detect());
    // The sim's second passes on the machine's own time, not the host's.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(900));
    EXPECT_EQ(cpu.GetVendor(), e.vendor);
    EXPECT_EQ(cpu.GetFamily(), e.family);
    EXPECT_EQ(cpu.GetModel(), e.model);
    EXPECT_EQ(cpu.GetStepping(), e.stepping);
    EXPECT_EQ(cpu.GetName(), e.name);
    // The length limit is checked for every row, matched names included.
    EXPECT_LE(cpu.GetName().size(), sysinfo::kMaxCpuName);
    EXPECT_EQ(cpu.GetBrand(), e.brand);
    EXPECT_EQ(cpu.GetClockMHz(), e.mhz);
    EXPECT_EQ(cpu.HasMMX(), e.mmx);
    EXPECT_EQ(cpu.HasSSE(), e.sse);
    EXPECT_EQ(cpu.HasSSE2(), e.sse2);
    EXPECT_EQ(cpu.Has3DNow(), e.threeDNow);
  }
}

// A default config with only a clock set: Detect fails, and the name and clock getters stay empty
// and zero even though a clock was configured.
TEST(CPUAssembly, AProcessorWithoutCpuidIsNotDetected) {
  platform::sim::MachineConfig config;
  config.cpu.clockMhz = 66;
  platform::sim::SimSystem system(config);
  sysinfo::CPUAssembly cpu(system);
  EXPECT_FALSE(cpu.Detect());
  EXPECT_EQ(cpu.GetName(), "");
  EXPECT_EQ(cpu.GetClockMHz(), 0);
}

// CpuNameFor takes the vendor, family and model, then two further values; the cases below show
// that nonzero values in those also change the match.
TEST(CPUAssembly, NameTableEdges) {
  // Cyrix and Centaur are named by vendor alone, whatever the family.
  EXPECT_EQ(CpuNameFor("CyrixInstead", 6, 2, 0, 0), "Cyrix");
  EXPECT_EQ(CpuNameFor("CentaurHauls", 15, 0, 0, 0), "Centaur");
  // Gaps inside a vendor's known range give "unknown", not the nearest neighbour.
  EXPECT_EQ(CpuNameFor("GenuineIntel", 6, 4, 0, 0), "unknown");
  EXPECT_EQ(CpuNameFor("GenuineIntel", 6, 13, 0, 0), "unknown");
  EXPECT_EQ(CpuNameFor("AuthenticAMD", 5, 4, 0, 0), "unknown");
  EXPECT_EQ(CpuNameFor("AuthenticAMD", 5, 13, 0, 0), "AMD K6-3+");
  EXPECT_EQ(CpuNameFor("GenuineIntel", 7, 9, 0, 0), "INTEL Itanium");
  // The vendor is compared whole.
  EXPECT_EQ(CpuNameFor("GenuineIntelX", 6, 8, 0, 0), "unknown");
  EXPECT_EQ(CpuNameFor("Genuine", 6, 8, 0, 0), "unknown");
  // A later family-6 processor repeats an old model field.
  EXPECT_EQ(CpuNameFor("GenuineIntel", 6, 10, 0, 1), "unknown");
  // The same family and model is named only when the last value is zero; see the case above it
  // with 1.
  EXPECT_EQ(CpuNameFor("GenuineIntel", 6, 10, 0, 0), "INTEL Pentium III (0.18um)");
  // Family 15 by the published extended values.
  EXPECT_EQ(CpuNameFor("GenuineIntel", 15, 1, 0, 0), "INTEL Pentium IV (0.18 \xB5m)");
  EXPECT_EQ(CpuNameFor("GenuineIntel", 15, 3, 0, 0), "INTEL Pentium IV (0.09 \xB5m)");
  EXPECT_EQ(CpuNameFor("GenuineIntel", 15, 4, 0, 0), "unknown");
  EXPECT_EQ(CpuNameFor("GenuineIntel", 15, 2, 0, 1), "unknown");
  // Intel family 15 model 0 is named only when the fourth value is 1; 2 gives "unknown".
  EXPECT_EQ(CpuNameFor("GenuineIntel", 15, 0, 1, 0), "INTEL Itanium 2 (IA-64)");
  EXPECT_EQ(CpuNameFor("GenuineIntel", 15, 0, 2, 0), "unknown");
  // AMD family 15 model 4 is named only when both further values are zero.
  EXPECT_EQ(CpuNameFor("AuthenticAMD", 15, 4, 0, 0), "AMD Athlon 64");
  EXPECT_EQ(CpuNameFor("AuthenticAMD", 15, 4, 1, 0), "unknown");
  EXPECT_EQ(CpuNameFor("AuthenticAMD", 15, 1, 0, 0), "unknown");
}
