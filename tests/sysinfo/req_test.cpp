// The requirement probes against machines made to measure: which system
// each operating-system bit stands for, the version record asked once, and
// the memory, screen and colour thresholds.
#include "sysinfo/req.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/sim/sim_system.h"

namespace {

using platform::sim::MachineConfig;
using platform::sim::SimSystem;
using sysinfo::CReq;
using sysinfo::VersionRecord;

MachineConfig Machine(uint32_t major, uint32_t minor, uint32_t build, uint32_t platformId) {
  MachineConfig config;
  config.version = platform::VersionInfo{major, minor, build, platformId, ""};
  config.memoryMb = 511;
  config.screenWidth = 1280;
  config.screenHeight = 720;
  config.colorBits = 16;
  return config;
}

int Probe(const MachineConfig& config, int mask) {
  SimSystem system(config);
  VersionRecord version;
  return CReq(system, version).CheckOperatingSystem(mask);
}

constexpr int kAll = sysinfo::kEverySystem;

}  // namespace

TEST(Req, EachOperatingSystemBitStandsForItsSystem) {
  const MachineConfig win98 = Machine(4, 10, 0x040A07CE, 1), win98se = Machine(4, 10, 2222, 1);
  const MachineConfig exactly2183 = Machine(4, 10, 0x040A0887, 1);
  const MachineConfig nt4 = Machine(4, 0, 1381, 2), win95 = Machine(4, 0, 950, 1);
  const MachineConfig win7 = Machine(6, 1, 7601, 2), win10 = Machine(10, 0, 19045, 2);
  const MachineConfig xp = Machine(5, 1, 2600, 2), xpOn9x = Machine(5, 1, 2600, 1);

  EXPECT_EQ(Probe(win98, kAll & ~sysinfo::kOs98), 0);
  EXPECT_EQ(Probe(win98, kAll & ~sysinfo::kOs98SE), 1);
  EXPECT_EQ(Probe(win98se, kAll & ~sysinfo::kOs98SE), 0);
  // Build 2183 is both 98 and 98 SE (the high word is not compared).
  EXPECT_EQ(Probe(exactly2183, kAll & ~sysinfo::kOs98), 0);
  EXPECT_EQ(Probe(exactly2183, kAll & ~sysinfo::kOs98SE), 0);
  // 4.0 is NT 4 on either platform.
  EXPECT_EQ(Probe(nt4, kAll & ~sysinfo::kOsNT4), 0);
  EXPECT_EQ(Probe(win95, kAll & ~sysinfo::kOsNT4), 0);
  // No bit stands for 10.0, nor for 5.1 outside the NT platform.
  EXPECT_EQ(Probe(win7, 0), 0);
  EXPECT_EQ(Probe(win10, 0), 1);
  EXPECT_EQ(Probe(xp, 0), 0);
  EXPECT_EQ(Probe(xpOn9x, 0), 1);

  // Each bit tested before the failing one is logged as "bit set".
  SimSystem system(xp);
  VersionRecord version;
  std::vector<std::string> lines;
  CReq req(system, version, [&](const std::string& line) { lines.push_back(line); });
  EXPECT_EQ(req.CheckOperatingSystem(kAll & ~sysinfo::kOsXP), 0);
  EXPECT_EQ(lines, (std::vector<std::string>{"256 0", "128 1", "64 1"}));
}

TEST(Req, TheVersionRecordIsAskedOnce) {
  SimSystem xp(Machine(5, 1, 2600, 2));
  VersionRecord version;
  version.collected = 1;
  version.info = platform::VersionInfo{6, 0, 6001, 2, ""};
  // The record already collected decides, not the system asked again.
  EXPECT_EQ(CReq(xp, version).CheckOperatingSystem(kAll & ~sysinfo::kOsXP), 1);
  EXPECT_EQ(CReq(xp, version).CheckOperatingSystem(kAll & ~sysinfo::kOsVIS), 0);

  VersionRecord fresh;
  EXPECT_EQ(CReq(xp, fresh).CheckOperatingSystem(kAll & ~sysinfo::kOsXP), 0);
  EXPECT_EQ(fresh.collected, 1);
  EXPECT_EQ(fresh.info.minor, 1u);
  // A refused query collects nothing, and the probe lets every system pass.
  SimSystem refusing(Machine(0, 0, 0, 0));
  VersionRecord none;
  EXPECT_EQ(CReq(refusing, none).CheckOperatingSystem(0), 1);
  EXPECT_EQ(none.collected, 0);
}

TEST(Req, MemoryScreenAndColourThresholds) {
  SimSystem system(Machine(5, 1, 2600, 2));  // 511 MB, 1280x720, 16 bits
  VersionRecord version;
  const CReq req(system, version);
  EXPECT_EQ(req.CheckMemory(512), 1);
  EXPECT_EQ(req.CheckMemory(513), 0);
  EXPECT_EQ(req.CheckMemory(0), 1);
  EXPECT_EQ(req.CheckMemory(-5), 1);

  EXPECT_EQ(req.CheckScreen("1280x720"), 1);
  EXPECT_EQ(req.CheckScreen("1024x768"), 0);  // the height fails
  EXPECT_EQ(req.CheckScreen("1281x600"), 0);
  EXPECT_EQ(req.CheckScreen("Any resolution"), 1);
  EXPECT_EQ(req.CheckScreen("800"), 0);  // all height
  EXPECT_EQ(req.CheckScreen("640 by 480"), 1);
  EXPECT_EQ(req.CheckScreen("99999999999x1"), 0);
  EXPECT_EQ(req.CheckScreen(""), 1);

  EXPECT_EQ(req.CheckColorDepth("256 colors"), 1);
  EXPECT_EQ(req.CheckColorDepth("65.636 colors"), 1);
  EXPECT_EQ(req.CheckColorDepth("24bit colors"), 0);
  EXPECT_EQ(req.CheckColorDepth("32bit colors"), 0);
  EXPECT_EQ(req.CheckColorDepth("16bit colors"), 1);
  EXPECT_EQ(req.CheckColorDepth("24Bit colors"), 1);
}
