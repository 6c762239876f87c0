// The sim program with setup.exe's switches after "--", on the demo
// package: an interactive run's recorded answers replayed silently on a
// fresh machine, a silent run that would have asked for a disk, and the
// switch list and an unknown switch.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "support/host_files.h"
#include "support/machine_snapshot.h"
#include "support/scratch_folder.h"
#include "support/shell_command.h"

#if defined(QN_SETUP_BIN) && defined(QN_PACK_BIN)

namespace fs = std::filesystem;
using testsupport::Quote;
using testsupport::ReadFile;
using testsupport::Shell;
using testsupport::WriteFile;

namespace {

// Linux keeps an exit status modulo 256.
constexpr int kFailedStatus = 1603 % 256;

class UnattendedDemoTest : public ::testing::Test {
 protected:
  void SetUp() override { root = testsupport::MakeScratchFolder(); }
  void TearDown() override { fs::remove_all(root); }

  void Pack(const fs::path& source, const std::string& options = "") {
    ASSERT_EQ(Shell(std::string(QN_PACK_BIN) + " build " + Quote(source) + " " +
                        Quote(root / "media") + " " + options + " >/dev/null",
                    root / "status"),
              0);
  }
  // quillon-setup on machine `name` with these arguments and switches.
  int Setup(const std::string& name, const std::string& arguments, const std::string& switches) {
    return Shell(std::string(QN_SETUP_BIN) + " --machine " + Quote(root / name) + " --media " +
                     Quote(root / "media") + " --monitor " + arguments + " -- " + switches + " >" +
                     Quote(root / "out") + " 2>&1",
                 root / "status");
  }
  std::string Output() { return ReadFile(root / "out"); }
  // What the machine was asked to start, without the times.
  std::vector<std::string> Launched(const std::string& name) {
    std::vector<std::string> lines;
    std::istringstream in(ReadFile(root / name / "launched.log"));
    for (std::string line; std::getline(in, line);) lines.push_back(line.substr(line.find('\t')));
    return lines;
  }
  // The machine without its temporary folder, where each run leaves what
  // is its own (a run log named by the time).
  testsupport::MachineState Snapshot(const std::string& name) {
    testsupport::MachineState state = testsupport::SnapshotMachine(root / name);
    std::erase_if(state.files, [](const auto& file) {
      return file.first.find("Local Settings/Temp/") != std::string::npos;
    });
    return state;
  }
  bool Installed(const std::string& name, const std::string& file) {
    for (const auto& entry : fs::recursive_directory_iterator(root / name / "drives" / "c"))
      if (entry.path().filename() == file) return true;
    return false;
  }

  fs::path root;
};

}  // namespace

TEST_F(UnattendedDemoTest, RecordedAnswersReplaySilentlyToTheSameInstallation) {
  Pack(fs::path(QN_SOURCE_DIR) / "examples" / "demo");
  // An administrator clicks through once: a user name, another folder,
  // the custom type without the templates.
  const std::string walk = (fs::path(QN_SOURCE_DIR) / "examples" / "demo" / "install.autopilot");
  ASSERT_EQ(Setup("clicked", "--autopilot " + Quote(walk), "/SAVEANSWERS=C:\\answers.ini"), 0)
      << Output();
  const std::string answers = ReadFile(root / "clicked" / "drives" / "c" / "answers.ini");
  EXPECT_NE(answers.find("InstallDir=C:\\Tools\\Tallyo Notes\\\r\n"), std::string::npos);
  EXPECT_NE(answers.find("Templates=No\r\n"), std::string::npos) << answers;

  // A fresh machine, the answers on its drive, and no person.
  ASSERT_EQ(Setup("replayed", "", "/S /?"), 0);
  WriteFile(root / "replayed" / "drives" / "c" / "answers.ini", answers);
  const testsupport::MachineState fresh = Snapshot("replayed");
  const auto start = std::chrono::steady_clock::now();
  ASSERT_EQ(Setup("replayed", "", "/S /ANSWERS=C:\\answers.ini"), 0) << Output();
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));

  // Every file with its contents (the uninstall log among them), every
  // registry line, every program started.
  const testsupport::MachineState clicked = Snapshot("clicked");
  const testsupport::MachineState replayed = Snapshot("replayed");
  EXPECT_EQ(testsupport::MachineDifferences(clicked, replayed), std::vector<std::string>{});
  EXPECT_TRUE(Installed("replayed", "tallyo.exe"));
  EXPECT_FALSE(Installed("replayed", "meeting.tnote"));  // the feature left out
  EXPECT_GT(testsupport::MachineDifferences(fresh, replayed).size(), 10u);
  EXPECT_EQ(Launched("clicked"), Launched("replayed"));
  EXPECT_FALSE(Launched("replayed").empty());
}

TEST_F(UnattendedDemoTest, ASilentRunThatWouldAskForADiskFailsWithinSeconds) {
  // The demo with a payload large enough for a set of several cabinets.
  const fs::path source = root / "demo";
  fs::copy(fs::path(QN_SOURCE_DIR) / "examples" / "demo", source, fs::copy_options::recursive);
  std::string noise(150000, '\0');
  uint32_t x = 2463534242u;
  for (char& c : noise) {
    x ^= x << 13, x ^= x >> 17, x ^= x << 5;
    c = static_cast<char>(x);
  }
  WriteFile(source / "payload" / "program" / "big.bin", noise);
  WriteFile(source / "data.inf", ReadFile(source / "data.inf") +
                                     "payload\\program\\big.bin\r\n"
                                     "Destination Computer\\<InstallDir>*0*0*0|Program Files\r\n");
  Pack(source, "--layout split --split-size 49152 --compression none");
  ASSERT_TRUE(fs::exists(root / "media" / "file3.cab"));
  fs::remove(root / "media" / "file3.cab");  // disk 3 is not in the drive

  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(Setup("machine", "", "/S"), kFailedStatus) << Output();
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
  EXPECT_NE(ReadFile(root / "machine" / "events.log")
                .find("A disk was asked for and a silent run cannot wait for one: Please insert "
                      "Disk 3."),
            std::string::npos);
  EXPECT_EQ(Output().find("Please insert"), std::string::npos) << "no box was shown";
  EXPECT_FALSE(Installed("machine", "tallyo.exe")) << "the run was rolled back";
}

TEST_F(UnattendedDemoTest, TheSwitchListInstallsNothingAndAnUnknownSwitchFails) {
  Pack(fs::path(QN_SOURCE_DIR) / "examples" / "demo");
  EXPECT_EQ(Setup("machine", "", "/?"), 0);
  EXPECT_NE(Output().find("/SAVEANSWERS=FILE"), std::string::npos) << Output();
  EXPECT_FALSE(fs::exists(root / "machine" / "events.log"));  // the run never started
  EXPECT_EQ(Setup("machine", "", "/S /SILENT"), kFailedStatus);
  EXPECT_NE(ReadFile(root / "machine" / "events.log").find("The switch /SILENT is not known."),
            std::string::npos);
  EXPECT_FALSE(Installed("machine", "tallyo.exe"));
}

#endif
