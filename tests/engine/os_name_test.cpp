#include "engine/os_name.h"

#include <gtest/gtest.h>

#include <map>

#include "platform/sim/machine_profiles.h"
#include "support/scratch_machine.h"

using engine::OsMaskMatches;
using engine::OsNameFor;

namespace {

const std::map<std::string, std::string> kExpectedNames = {
    {"98", "98"}, {"98se", "98SE"}, {"me", "ME"},     {"nt4", "NT4"}, {"2000", "2000"},
    {"xp", "XP"}, {"2003", "NET"},  {"vista", "VIS"}, {"10", "VIS"},
};

// The one mask bit of each name.
const std::map<std::string, int> kBit = {
    {"98", 2},    {"98SE", 4}, {"ME", 8},    {"NT4", 16},
    {"2000", 32}, {"XP", 64},  {"NET", 128}, {"VIS", 256},
};

TEST(OsName, EveryShippedMachine) {
  ASSERT_EQ(platform::sim::MachineProfileNames().size(), kExpectedNames.size());
  for (const std::string& profile : platform::sim::MachineProfileNames()) {
    testsupport::ScratchMachine sim(profile);
    ASSERT_TRUE(sim.ok());
    EXPECT_EQ(OsNameFor(sim.platform().system.Version()), kExpectedNames.at(profile)) << profile;
  }
}

TEST(OsName, BuildBoundaryAndUnknownSystems) {
  using platform::VersionInfo;
  // The 98 family's build number carries the version in its high word.
  EXPECT_EQ(OsNameFor(VersionInfo{4, 10, 0x040A0000u | 2182u, 1, ""}), "98");
  EXPECT_EQ(OsNameFor(VersionInfo{4, 10, 0x040A0000u | 2183u, 1, ""}), "98SE");
  EXPECT_EQ(OsNameFor(VersionInfo{5, 1, 2600, 1, ""}), "");  // 5.1 is XP only on NT
  EXPECT_EQ(OsNameFor(VersionInfo{3, 51, 1057, 2, ""}), "");
  EXPECT_EQ(OsNameFor(VersionInfo{10, 0, 19045, 2, ""}), "");
}

TEST(OsMask, NineBitsAcrossEveryShippedMachine) {
  for (const auto& [profile, name] : kExpectedNames) {
    testsupport::ScratchMachine sim(profile);
    ASSERT_TRUE(sim.ok());
    const std::string os = OsNameFor(sim.platform().system.Version());
    ASSERT_EQ(os, name);
    EXPECT_TRUE(OsMaskMatches(0, os)) << profile;
    EXPECT_TRUE(OsMaskMatches(255, os)) << profile;
    EXPECT_TRUE(OsMaskMatches(1, os)) << profile;  // bit 1 is every system
    for (const auto& [other, bit] : kBit)
      EXPECT_EQ(OsMaskMatches(bit, os), other == os) << profile << " mask " << bit;
    // All eight release bits without bit 1 (510 = 2..256) match everywhere;
    // leaving out this system's bit fails here only.
    EXPECT_TRUE(OsMaskMatches(510, os)) << profile;
    EXPECT_FALSE(OsMaskMatches(510 & ~kBit.at(os), os)) << profile;
    EXPECT_TRUE(OsMaskMatches((510 & ~kBit.at(os)) | 1, os)) << profile;
  }
}

TEST(OsMask, SpecialValues) {
  EXPECT_TRUE(OsMaskMatches(255, "VIS"));   // 255 is "everything", not eight bits
  EXPECT_FALSE(OsMaskMatches(254, "VIS"));  // bits 2..128 without bit 256
  EXPECT_TRUE(OsMaskMatches(254, "XP"));
  EXPECT_FALSE(OsMaskMatches(32, "XP"));
  EXPECT_TRUE(OsMaskMatches(256, "VIS"));
  EXPECT_FALSE(OsMaskMatches(256, "XP"));
  EXPECT_FALSE(OsMaskMatches(512, "VIS"));  // beyond the nine bits
  EXPECT_FALSE(OsMaskMatches(64, ""));      // an unnamed system matches bit 1 only
  EXPECT_TRUE(OsMaskMatches(65, ""));
}

}  // namespace
