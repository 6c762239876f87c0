// An installation that does not finish is rolled back: a cancel or a vital
// file at the start, in the middle and at the end of the copy, and a
// service answered Abort after the registry and the environment were
// written; the machine ends as it was.
#include <gtest/gtest.h>

#include "install_scenario.h"
#include "support/machine_snapshot.h"

using enginetest::InstallScenario;
using platform::RegRoot;

namespace {

const char kScript[] =
    "[APPINFO]\r\na1=Test Product\r\na2=1.0\r\na3={5A0C1E22-0000-4000-8000-000000000001}\r\n"
    "[MERGEMODULES]\r\nTOTAL=0\r\n";

std::string Record(const std::string& options, const std::string& folder = "") {
  return "Destination Computer\\<InstallDir>" + folder + "*" + options + "*0*0|";
}

// What the run changed on the machine, leaving out its own run folder.
std::vector<std::string> Changes(InstallScenario& s, const testsupport::MachineState& before) {
  std::vector<std::string> changes;
  for (const std::string& d :
       testsupport::MachineDifferences(before, testsupport::SnapshotMachine(s.machine().folder())))
    if (d.find(InstallScenario::kRunFolderName) == std::string::npos) changes.push_back(d);
  return changes;
}

// The folder of every product's uninstall folder stays: it is the
// system's.
const std::vector<std::string> kLeftovers = {"+ drives/c/WINDOWS/Installer"};

void Prepare(InstallScenario& s, const std::string& vitalAt = "") {
  s.Script(kScript);
  const char* names[] = {"a.txt", "b.txt", "c.txt"};
  std::vector<std::string> lines;
  for (int i = 0; i < 3; ++i) {
    lines.push_back(names[i]);
    lines.push_back(Record(vitalAt == names[i] ? "16" : "1", i == 1 ? "data" : ""));
    // A vital file whose payload is missing cannot be copied.
    if (vitalAt != names[i]) s.Payload(i, names[i], names[i]);
  }
  s.DataInf(lines);
}

TEST(Rollback, CancelAtTheStartMiddleAndEndOfTheCopyLeavesNothing) {
  for (int cancelAt = 0; cancelAt < 3; ++cancelAt) {
    InstallScenario s;
    Prepare(s);
    const auto before = testsupport::SnapshotMachine(s.machine().folder());
    int asked = 0;
    s.state.userCancelled = [&] { return asked++ == cancelAt; };
    s.Run();
    EXPECT_EQ(s.engine().skipToEnd(), 255);
    EXPECT_EQ(Changes(s, before), kLeftovers) << "cancelled before file " << cancelAt;
    EXPECT_FALSE(s.Exists(s.UninstallLogPath()));
  }
}

TEST(Rollback, VitalFileAtTheStartMiddleAndEndOfTheCopyLeavesNothing) {
  for (const char* vital : {"a.txt", "b.txt", "c.txt"}) {
    InstallScenario s;
    Prepare(s, vital);
    // A file of the user's where the installation goes stays as it was.
    s.platform().files.MakeDirectory("C:\\Program Files\\Test Product");
    s.WriteFile(s.InstallDir() + "notes.txt", "mine");
    const auto before = testsupport::SnapshotMachine(s.machine().folder());
    s.Run();
    EXPECT_EQ(s.engine().skipToEnd(), 255);
    EXPECT_EQ(Changes(s, before), kLeftovers) << vital;
  }
}

TEST(Rollback, ServiceAnsweredAbortUndoesTheRegistryAndTheEnvironment) {
  InstallScenario s;
  s.Script(std::string(kScript) +
           "[REGISTRYKEYS]\r\nTOTAL=1\r\n0=HKEY_LOCAL_MACHINE\\Software\\Test Maker\\Product\r\n"
           "[REGISTRY]\r\nTOTAL=1\r\n"
           "A0=HKEY_LOCAL_MACHINE\\Software\\Test Maker\\Product\\\r\nB0=Path\r\n"
           "C0=<InstallDir>\r\nD0=0\r\n"
           "[ENVIRQN]\r\nTOTAL=1\r\nA0=TEST_HOME\r\nC0=<InstallDir>\r\nG0=User\r\n"
           "[NTSERVICE]\r\nTOTAL=1\r\nA0=TestSvc\r\nB0=Test Service\r\nC0=nonsense\r\n"
           "D0=SERVICE_AUTO_START\r\nE0=SERVICE_ERROR_NORMAL\r\nF0=<InstallDir>a.txt\r\n");
  s.DataInf({"a.txt", Record("0")});
  s.Payload(0, "a.txt", "A");
  s.replaceActions = false;
  s.answers = {3};  // Abort
  const auto before = testsupport::SnapshotMachine(s.machine().folder());
  s.Run();
  ASSERT_EQ(s.questions.size(), 1u);
  EXPECT_EQ(s.engine().skipToEnd(), 255);
  EXPECT_EQ(Changes(s, before),
            (std::vector<std::string>{"+ drives/c/WINDOWS/Installer",
                                      "+ [HKEY_LOCAL_MACHINE\\SOFTWARE\\Test Maker]"}));
  // The run never got to the registration.
  EXPECT_EQ(
      s.platform().registry.KeyExists(RegRoot::kLocalMachine,
                                      "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\"
                                      "{5A0C1E22-0000-4000-8000-000000000001}"),
      platform::kRegNotFound);
}

// A run that was killed left its log and its marker; the next setup of the
// product offers to roll it back first. Yes rolls it back and installs as
// usual; No ends the run with nothing installed and the killed run's log,
// marker and files untouched, so that a later setup can still undo them. A
// log without the marker is a finished installation: nobody is asked and it
// is only replaced.
class KilledRun : public ::testing::Test {
 protected:
  void SetUp() override {
    s.platform().files.MakeDirectory(killedDir);
    s.WriteFile(killedDir + "half.dll", "half");
    s.WriteFile(s.InstallDir() + "old.txt", "from the killed run");
    s.platform().registry.CreateKey(RegRoot::kCurrentUser, "Software\\Killed Product");
    s.WriteFile(s.UninstallLogPath(), killedLog);
    s.WriteFile(folder() + engine::kRunMarkerName, "");
    s.Script(kScript);
    s.DataInf({"a.txt", Record("0")});
    s.Payload(0, "a.txt", "A");
    s.state.rollBackKilledRun = [this] {
      ++asked;
      return answer;
    };
  }
  std::string folder() {
    return s.UninstallLogPath().substr(0, s.UninstallLogPath().rfind('\\') + 1);
  }

  InstallScenario s;
  const std::string killedDir = "C:\\Program Files\\Killed Product\\";
  const std::string killedLog = "TOTALFILE=2\r\nDIR=" + killedDir + "\r\nFILE=" + killedDir +
                                "half.dll\r\nFILE=" + s.InstallDir() +
                                "old.txt\r\nREGKEY=HKEY_CURRENT_USER\\Software\\Killed "
                                "Product\r\n";
  int asked = 0;
  bool answer = true;
};

TEST_F(KilledRun, YesRollsItBackThenInstalls) {
  s.Run();
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(s.engine().skipToEnd(), -1);
  EXPECT_FALSE(s.Exists(killedDir));
  EXPECT_FALSE(s.Exists(s.InstallDir() + "old.txt"));
  EXPECT_EQ(s.platform().registry.KeyExists(RegRoot::kCurrentUser, "Software\\Killed Product"),
            platform::kRegNotFound);
  EXPECT_EQ(s.ReadFile(s.InstallDir() + "a.txt"), "A");
  // This run finished: no marker for the next setup.
  EXPECT_FALSE(s.Exists(folder() + engine::kRunMarkerName));
  EXPECT_NE(s.ReadFile(s.UninstallLogPath()).find("FILE=" + s.InstallDir() + "a.txt"),
            std::string::npos);

  // Installed again over the finished run: nobody is asked and its files
  // stay.
  InstallScenario again;
  again.Script(kScript);
  again.DataInf({"b.txt", Record("0")});
  again.Payload(0, "b.txt", "B");
  again.WriteFile(again.InstallDir() + "a.txt", "A");
  again.WriteFile(again.UninstallLogPath(), "FILE=" + again.InstallDir() + "a.txt\r\n");
  again.state.rollBackKilledRun = [this] { return ++asked, true; };
  again.Run();
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(again.ReadFile(again.InstallDir() + "a.txt"), "A");
}

TEST_F(KilledRun, NoEndsWithoutInstallingAndKeepsItForLater) {
  answer = false;
  const auto before = testsupport::SnapshotMachine(s.machine().folder());
  s.Run();
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(s.engine().skipToEnd(), 255);
  EXPECT_EQ(Changes(s, before), std::vector<std::string>{});
  EXPECT_EQ(s.ReadFile(s.UninstallLogPath()), killedLog);
  EXPECT_TRUE(s.Exists(folder() + engine::kRunMarkerName));
  // Unattended (nobody to ask): the next run rolls it back and installs.
  s.state.rollBackKilledRun = nullptr;
  s.Script(kScript);  // the ended run took its run folder with it
  s.DataInf({"a.txt", Record("0")});
  s.Payload(0, "a.txt", "A");
  s.Run();
  EXPECT_EQ(asked, 1);
  EXPECT_FALSE(s.Exists(killedDir));
  EXPECT_EQ(s.ReadFile(s.InstallDir() + "a.txt"), "A");
}

}  // namespace
