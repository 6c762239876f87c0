/*
 * Checks that SimMachine::Open, given a machine folder, a media folder and a profile name, either
 * builds a working simulated platform or refuses with a one-line message in the error string.
 * OpenMachine packs the three settings into MachineOptions and returns null on failure. Every test
 * creates the media folder first and works inside a ScratchFolder. Where a test reopens the same
 * machine folder, an inner block destroys the first machine before the second open, so the second
 * open sees only what the first one left on disk.
 */
#include "platform/sim/sim_machine.h"

#include <gtest/gtest.h>

#include <functional>

#include "platform/sim/machine_profiles.h"
#include "support/host_files.h"
#include "support/scratch_folder.h"

using namespace platform;
using platform::sim::MachineOptions;
using platform::sim::SimMachine;

namespace {

// Returns null when SimMachine::Open fails, and the reason is then in *error; callers use that
// text in their assertion messages.
std::unique_ptr<SimMachine> OpenMachine(const std::string& dir, const std::string& media,
                                        const std::string& profile, std::string* error) {
  MachineOptions options;
  options.machineDir = dir;
  options.mediaDir = media;
  options.profile = profile;
  return SimMachine::Open(options, error);
}

}  // namespace

TEST(SimMachine, EveryProfileCreatesAConsistentMachine) {
  testsupport::ScratchFolder scratch;
  std::filesystem::create_directories(scratch / "media");
  // Each profile gets its own "m-<name>" machine folder, so no profile sees another profile's
  // saved state.
  for (const std::string& name : sim::MachineProfileNames()) {
    std::string error;
    auto machine = OpenMachine(scratch / ("m-" + name), scratch / "media", name, &error);
    ASSERT_TRUE(machine) << name << ": " << error;
    Platform& p = machine->platform();
    VersionInfo v = p.system.Version();
    EXPECT_TRUE(p.files.IsDirectory(p.system.WindowsDirectory())) << name;
    EXPECT_TRUE(p.files.IsDirectory(p.system.SystemDirectory())) << name;
    EXPECT_TRUE(p.files.IsDirectory(p.system.TempPath())) << name;
    // Every profile is expected to give the same ProgramFilesDir, whatever its version.
    EXPECT_EQ(
        p.registry.GetString(RegRoot::kLocalMachine, "Software\\Microsoft\\Windows\\CurrentVersion",
                             "ProgramFilesDir"),
        "C:\\Program Files");
    std::string org = p.registry.GetString(RegRoot::kLocalMachine,
                                           "Software\\Microsoft\\Windows NT\\CurrentVersion",
                                           "RegisteredOrganization");
    // Only the NT family has that key.
    EXPECT_EQ(!org.empty(), v.platformId == kPlatformWindowsNT) << name;
    // After opening, the simulated current directory is the media root.
    EXPECT_EQ(p.files.CurrentDirectory(), machine->MediaRoot());
  }
}

// BuildMachineProfile fills a profile from a name and returns false for names it does not know, so
// these checks need no folders on disk.
TEST(SimMachine, ProfilesTellTheReleasesApart) {
  sim::MachineProfile p98, pse, pme, pxp, p2003, pvista;
  ASSERT_TRUE(sim::BuildMachineProfile("98", &p98));
  ASSERT_TRUE(sim::BuildMachineProfile("98se", &pse));
  ASSERT_TRUE(sim::BuildMachineProfile("me", &pme));
  ASSERT_TRUE(sim::BuildMachineProfile("xp", &pxp));
  ASSERT_TRUE(sim::BuildMachineProfile("2003", &p2003));
  ASSERT_TRUE(sim::BuildMachineProfile("vista", &pvista));
  EXPECT_EQ(p98.config.version.platformId, kPlatformWindows9x);
  // Only the low 16 bits of the build field are compared.
  EXPECT_EQ(p98.config.version.build & 0xFFFF, 1998u);
  EXPECT_EQ(pse.config.version.build & 0xFFFF, 2222u);
  EXPECT_EQ(pme.config.version.minor, 90u);
  EXPECT_EQ(pxp.config.version.minor, 1u);
  EXPECT_EQ(p2003.config.version.minor, 2u);
  EXPECT_EQ(pvista.config.version.major, 6u);
  // p98 is reused here only as an output slot for the refused name.
  EXPECT_FALSE(sim::BuildMachineProfile("95", &p98));
}

// A registry key, a value and a folder made in one run must survive closing the machine and
// opening it again.
TEST(SimMachine, ReopeningKeepsWhatTheRunChanged) {
  testsupport::ScratchFolder scratch;
  std::filesystem::create_directories(scratch / "media");
  std::string error;
  {
    auto machine = OpenMachine(scratch / "m", scratch / "media", "2000", &error);
    ASSERT_TRUE(machine) << error;
    auto& reg = machine->platform().registry;
    ASSERT_EQ(reg.CreateKey(RegRoot::kLocalMachine, "Software\\Quillon"), kRegOk);
    ASSERT_EQ(reg.SetString(RegRoot::kLocalMachine, "Software\\Quillon", "Ver", "1.0"), kRegOk);
    ASSERT_TRUE(machine->platform().files.MakeDirectory("C:\\Kept"));
  }
  // The second open names a different profile on purpose, to show that the saved machine wins over
  // it.
  auto again = OpenMachine(scratch / "m", scratch / "media", "xp", &error);
  ASSERT_TRUE(again) << error;
  EXPECT_EQ(again->system().config().profileName, "2000");  // the profile only seeds a new machine
  // The key, the value name and the folder are looked up in other letter cases, so registry and
  // file names must match regardless of case.
  EXPECT_EQ(
      again->platform().registry.GetString(RegRoot::kLocalMachine, "SOFTWARE\\quillon", "ver"),
      "1.0");
  EXPECT_TRUE(again->platform().files.IsDirectory("c:\\kept"));
}

// Each damaged input must make Open fail with a single-line error that names the file, and must
// not rewrite the other file.
TEST(SimMachine, DamagedMachineFilesGiveOneLineAndChangeNothing) {
  testsupport::ScratchFolder scratch;
  std::filesystem::create_directories(scratch / "media");
  std::string error;
  ASSERT_TRUE(OpenMachine(scratch / "m", scratch / "media", "xp", &error)) << error;
  // The first open wrote these files; their good contents are kept so that each case below can
  // start from them again.
  std::string config = testsupport::ReadFile(scratch / "m/machine.ini");
  std::string registry = testsupport::ReadFile(scratch / "m/registry.reg");

  // A second [system] section with a non-numeric memory_mb; the error must give "machine.ini:
  // line", name the key, and contain no newline.
  testsupport::WriteFile(scratch / "m/machine.ini", config + "\n[system]\nmemory_mb=lots\n");
  EXPECT_FALSE(OpenMachine(scratch / "m", scratch / "media", "xp", &error));
  EXPECT_NE(error.find("machine.ini: line"), std::string::npos) << error;
  EXPECT_NE(error.find("memory_mb"), std::string::npos) << error;
  EXPECT_EQ(error.find('\n'), std::string::npos);
  // A processor the CPUID leaves cannot hold.
  for (const std::string& cpu :
       {std::string("vendor=GenuineIntel!"), "brand=" + std::string(48, 'b')}) {
    testsupport::WriteFile(scratch / "m/machine.ini", config + "\n[cpu]\n" + cpu + "\n");
    EXPECT_FALSE(OpenMachine(scratch / "m", scratch / "media", "xp", &error)) << cpu;
    // The first five characters of each bad line come from its key, so this checks that the
    // message names the key that was refused.
    EXPECT_NE(error.find(cpu.substr(0, 5)), std::string::npos) << error;
  }

  // Restores machine.ini so that only the registry file is damaged in this case.
  testsupport::WriteFile(scratch / "m/machine.ini", config);
  testsupport::WriteFile(scratch / "m/registry.reg", registry + "\n[HKEY_NOWHERE\\x]\n");
  EXPECT_FALSE(OpenMachine(scratch / "m", scratch / "media", "xp", &error));
  EXPECT_NE(error.find("registry.reg"), std::string::npos) << error;
  // The refused open must leave machine.ini byte for byte as it was.
  EXPECT_EQ(testsupport::ReadFile(scratch / "m/machine.ini"), config);

  // A machine folder that exists but lacks one of its files is refused with "missing", rather than
  // filled in the way a new folder is.
  std::filesystem::remove(scratch / "m/registry.reg");
  EXPECT_FALSE(OpenMachine(scratch / "m", scratch / "media", "xp", &error));
  EXPECT_NE(error.find("registry.reg: missing"), std::string::npos) << error;

  std::filesystem::remove(scratch / "m/machine.ini");
  EXPECT_FALSE(OpenMachine(scratch / "m", scratch / "media", "xp", &error));
  EXPECT_NE(error.find("machine.ini: missing"), std::string::npos) << error;
}

// An unknown profile must fail before anything is written, so the machine folder is never created.
TEST(SimMachine, UnknownProfileCreatesNothing) {
  testsupport::ScratchFolder scratch;
  std::filesystem::create_directories(scratch / "media");
  std::string error;
  EXPECT_FALSE(OpenMachine(scratch / "m", scratch / "media", "95", &error));
  EXPECT_NE(error.find("unknown machine profile"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(scratch / "m"));
}

// The service manager goes by the machine's version record: a registry that
// a setup changed does not turn a 98 machine into an NT one, or back.
TEST(SimMachine, ServiceManagerFollowsTheVersionRecordNotTheRegistry) {
  testsupport::ScratchFolder scratch;
  std::filesystem::create_directories(scratch / "media");
  const std::string ntKey = "SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion";
  ServiceDefinition service;
  service.name = "QnProbe";
  service.binaryPath = "C:\\probe.exe";
  std::string error;
  {
    auto machine = OpenMachine(scratch / "m98", scratch / "media", "98", &error);
    ASSERT_TRUE(machine) << error;
    // Puts the NT version key into a 98 machine's registry; the reopen below then loads that key
    // from the saved file.
    ASSERT_EQ(machine->platform().registry.CreateKey(RegRoot::kLocalMachine, ntKey), kRegOk);
  }
  auto m98 = OpenMachine(scratch / "m98", scratch / "media", "98", &error);
  ASSERT_TRUE(m98) << error;
  // On the 98 family the service manager does not open and Create returns 120, even with the NT
  // key present.
  EXPECT_FALSE(m98->platform().services.Open());
  EXPECT_EQ(m98->platform().services.Create(service), 120);  // not implemented on the 98 family

  {
    auto machine = OpenMachine(scratch / "mxp", scratch / "media", "xp", &error);
    ASSERT_TRUE(machine) << error;
    auto& reg = machine->platform().registry;
    // Held in a std::function so the lambda can call itself; children are deleted first because
    // DeleteKey refuses a key that still has subkeys.
    std::function<void(const std::string&)> removeTree = [&](const std::string& key) {
      std::vector<std::string> children;
      reg.EnumSubkeys(RegRoot::kLocalMachine, key, &children);
      for (const std::string& child : children) removeTree(key + "\\" + child);
      ASSERT_EQ(reg.DeleteKey(RegRoot::kLocalMachine, key), kRegOk) << key;
    };
    removeTree("SOFTWARE\\Microsoft\\Windows NT");
  }
  auto mxp = OpenMachine(scratch / "mxp", scratch / "media", "xp", &error);
  ASSERT_TRUE(mxp) << error;
  // Confirms the NT key is really gone after the reopen, so the service checks that follow depend
  // only on the xp version record.
  ASSERT_NE(mxp->platform().registry.KeyExists(RegRoot::kLocalMachine, ntKey), kRegOk);
  ASSERT_TRUE(mxp->platform().services.Open());
  EXPECT_EQ(mxp->platform().services.Create(service), 0);
}
