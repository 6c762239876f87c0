// The sim program on the demo package's media under an autopilot script:
// the wizard walked from the welcome page to Finish, and scripts that go
// off course.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/run_outcome.h"
#include "support/host_files.h"
#include "support/scratch_machine.h"
#include "support/shell_command.h"

#if defined(QN_SETUP_BIN) && defined(QN_PACK_BIN)

namespace fs = std::filesystem;
using testsupport::Quote;
using testsupport::ReadFile;
using testsupport::Shell;

namespace {

class DemoWalkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root = testsupport::MakeScratchFolder();
    // Each test packs its own media: tests may run side by side.
    media = root / "media";
    ASSERT_EQ(Shell(std::string(QN_PACK_BIN) + " build " +
                        Quote(fs::path(QN_SOURCE_DIR) / "examples" / "demo") + " " + Quote(media) +
                        " >/dev/null",
                    root / "status"),
              0);
  }
  void TearDown() override { fs::remove_all(root); }

  // Runs the demo with this script; the status, and stderr in `err`.
  int Walk(const std::string& script) {
    testsupport::WriteFile(root / "walk.txt", script);
    int status = Shell(std::string(QN_SETUP_BIN) + " --machine " + Quote(root / "machine") +
                           " --media " + Quote(media) + " --monitor --autopilot " +
                           Quote(root / "walk.txt") + " --dump-pages " + Quote(root / "dumps") +
                           " >" + Quote(root / "out") + " 2>" + Quote(root / "err"),
                       root / "status");
    err = ReadFile(root / "err");
    return status;
  }
  std::vector<std::string> Dumps() const {
    std::vector<std::string> names;
    if (!fs::exists(root / "dumps")) return names;
    for (const auto& e : fs::directory_iterator(root / "dumps"))
      names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
  std::vector<std::string> Events() const {
    std::vector<std::string> lines;
    std::istringstream in(ReadFile(root / "machine" / "events.log"));
    for (std::string line; std::getline(in, line);) {
      // "(hh:mm:ss) -TEXT*"
      size_t dash = line.find(") -");
      if (dash != std::string::npos && line.size() > dash + 3 && line.back() == '*')
        lines.push_back(line.substr(dash + 3, line.size() - dash - 4));
    }
    return lines;
  }

  fs::path root, media;
  std::string err;
};

const char kForward[] =
    "wait welcome.lcd\n"
    "click IDC_NEXT\n"
    "wait license.lcd\n"
    "click IDC_ACCEPTLICENSE\n"
    "click IDC_NEXT\n"
    "wait readme.lcd\n"
    "click IDC_BACK\n"
    "wait license.lcd\n"
    "click IDC_ACCEPTLICENSE\n"  // coming back, the licence asks again
    "click IDC_NEXT\n"
    "wait readme.lcd\n"
    "click IDC_NEXT\n"
    "wait customer.lcd\n"
    "click IDC_NEXT\n"
    "wait destination.lcd\n"
    "click IDC_NEXT\n"
    "wait setuptype.lcd\n"
    "click IDC_CUSTOM\n"  // typical would skip the custom-setup page
    "click IDC_NEXT\n"
    "wait customsetup.lcd\n"
    "click IDC_NEXT\n"
    "wait ready.lcd\n"
    "click IDC_NEXT\n"
    "wait complete.lcd\n"
    "click IDC_FINISH\n";

}  // namespace

TEST_F(DemoWalkTest, WalksEveryPageForwardToFinish) {
  ASSERT_EQ(Walk(kForward), 0) << err;
  const std::vector<std::string> want = {
      "00-start.txt",     "01-welcome.txt",     "02-license.txt",  "03-readme.txt",
      "04-license.txt",   "05-readme.txt",      "06-customer.txt", "07-destination.txt",
      "08-setuptype.txt", "09-customsetup.txt", "10-ready.txt",    "11-progress.txt",
      "12-complete.txt"};
  EXPECT_EQ(Dumps(), want);
  std::string license = ReadFile(root / "dumps" / "02-license.txt");
  EXPECT_EQ(license.rfind("page license.lcd \"Tallyo Notes 2.4.1 - Setup\"", 0), 0u) << license;
  EXPECT_NE(license.find("IDC_NEXT BUTTON"), std::string::npos);

  std::vector<std::string> events = Events();
  auto at = std::find(events.begin(), events.end(), "14");
  ASSERT_NE(at, events.end());
  ASSERT_GE(events.end() - at, 5);
  // The demo has a splash: the start sequence ends without a page, and the
  // first page comes when the splash has gone.
  EXPECT_EQ(at[1], "15");
  EXPECT_EQ(at[2], "HERE NO SHOW NEXT DIALOG");
  EXPECT_EQ(at[3], "D:\\theme\\");
  EXPECT_EQ(at[4], "SAINDO");
  // The progress page ran the installation: the engine came back ("f1")
  // and the wizard moved on to the next page ("f4"); the product's files
  // are on drive C:. Finish ends the run through timer 4.
  EXPECT_NE(std::find(events.begin(), events.end(), "f1"), events.end());
  EXPECT_NE(std::find(events.begin(), events.end(), "f4"), events.end());
  bool installed = false;
  std::string uninstallLog;
  for (const auto& entry : fs::recursive_directory_iterator(root / "machine" / "drives" / "c")) {
    installed = installed || entry.path().filename() == "tallyo.exe";
    if (entry.path().filename() == "uninstall.log") uninstallLog = ReadFile(entry.path());
  }
  EXPECT_TRUE(installed);
  // Every kind of action of the demo ran, not only the file copy.
  for (const char* kind : {"FILE=", "SHORTCUT=", "REGVAL=", "DIR="})
    EXPECT_NE(uninstallLog.find(std::string("\r\n") + kind), std::string::npos) << kind;
  // The billboards started at "a11" and found their pictures.
  auto billboards = std::find(events.begin(), events.end(), "a11");
  ASSERT_NE(billboards, events.end());
  for (const std::string& line : events)
    EXPECT_EQ(line.find(": no picture"), std::string::npos) << line;
  // The walk takes no virtual time to speak of: the run's end stops the
  // show, still at its first picture, after the frame's last line.
  ASSERT_GE(events.size(), 4u);
  EXPECT_EQ(events[events.size() - 3], "timer 4");
  EXPECT_EQ(events[events.size() - 2], "SAI");
  EXPECT_EQ(events.back(), "billboard stopped at picture 0");
}

TEST_F(DemoWalkTest, ACancelledRunStopsTheBillboardShowFirst) {
  // The welcome page comes after the four-second splash, while the first
  // of two five-second pictures is up.
  Walk("wait welcome.lcd\nkey ESCAPE\nanswer OK\n");
  std::vector<std::string> events = Events();
  auto started = std::find(events.begin(), events.end(), "a11");
  auto stopped = std::find(events.begin(), events.end(), "billboard stopped at picture 0");
  ASSERT_NE(started, events.end());
  ASSERT_NE(stopped, events.end()) << err;
  EXPECT_LT(started, stopped);
}

TEST_F(DemoWalkTest, AWrongPageEndsWithStatusThreeAndTheAutopilotsMessage) {
  EXPECT_EQ(Walk("wait welcome.lcd\nclick IDC_NEXT\nwait readme.lcd\n"), 3);
  EXPECT_NE(err.find("autopilot line 3 (wait readme.lcd): expected page readme.lcd, but after 60 s "
                     "the page is license.lcd"),
            std::string::npos)
      << err;
}

TEST_F(DemoWalkTest, AMissingControlEndsWithStatusThree) {
  EXPECT_EQ(Walk("wait welcome.lcd\nclick IDC_NOWHERE\n"), 3);
  EXPECT_NE(err.find("autopilot line 2 (click IDC_NOWHERE): no control named IDC_NOWHERE on page "
                     "welcome.lcd"),
            std::string::npos)
      << err;
}

TEST_F(DemoWalkTest, ConfirmedCancelEndsTheRunAtOnce) {
  EXPECT_EQ(Walk("wait welcome.lcd\nclick IDC_NEXT\nwait license.lcd\nanswer Yes\n"
                 "click IDCANCEL\n"),
            app::kExitCancelled % 256)
      << err;
  // The page after the one cancelled on never appeared.
  EXPECT_EQ(Dumps(),
            (std::vector<std::string>{"00-start.txt", "01-welcome.txt", "02-license.txt"}));
}

TEST_F(DemoWalkTest, AScriptThatCannotBeReadIsABadCommandLine) {
  EXPECT_EQ(Walk("wait welcome.lcd\njump IDC_NEXT\n"), 2);
  EXPECT_NE(err.find("line 2: unknown command 'jump'"), std::string::npos) << err;
  EXPECT_FALSE(fs::exists(root / "machine"));
}

// A split build whose cabinet is damaged: the engine's extraction fails, the
// completion page says the installation did not finish and offers nothing
// to start, the status is 1603 (67 as the host reads it), and the run log
// says why.
TEST_F(DemoWalkTest, ADamagedSplitCabinetFailsTheRunAndTheLogSaysWhy) {
  fs::remove_all(media);
  ASSERT_EQ(Shell(std::string(QN_PACK_BIN) + " build " +
                      Quote(fs::path(QN_SOURCE_DIR) / "examples" / "demo") + " " + Quote(media) +
                      " --layout split >/dev/null",
                  root / "status"),
            0);
  const std::string cabinet = ReadFile(media / "file1.cab");
  testsupport::WriteFile(media / "file1.cab", cabinet.substr(0, cabinet.size() / 2));
  EXPECT_EQ(Walk(ReadFile(fs::path(QN_SOURCE_DIR) / "examples" / "demo" / "install.autopilot")),
            app::kExitFailed % 256)
      << err;
  const std::vector<std::string> dumps = Dumps();
  ASSERT_FALSE(dumps.empty());
  const std::string complete = ReadFile(root / "dumps" / dumps.back());
  EXPECT_EQ(complete.rfind("page complete.lcd", 0), 0u) << complete;
  EXPECT_NE(complete.find("\"The wizard was interrupted before Tallyo Notes could be completely "
                          "installed."),
            std::string::npos)
      << complete;
  EXPECT_NE(complete.find("IDC_LAUNCHFILE CHECKBOX 3005 (180,200,480,218) \"Launch the program\" "
                          "hidden enabled unchecked"),
            std::string::npos)
      << complete;
  std::string log;
  for (const auto& entry :
       fs::directory_iterator(root / "machine" / "drives" / "c" / "Documents and Settings" /
                              "Alice" / "Local Settings" / "Temp"))
    if (entry.path().filename().string().rfind("Setup Log Tallyo Notes ", 0) == 0)
      log = ReadFile(entry.path());
  EXPECT_NE(log.find("Exit status 1603: the installation was aborted: the files could not be "
                     "extracted from D:\\file1.cab"),
            std::string::npos)
      << log;
  // The folder browser and the feature menu are on the log with their
  // answers as well as the boxes.
  for (const char* line : {"Folder browser \"Brasswick Quillon\": Choose destination directory... "
                           "-> C:\\Tools\\Tallyo "
                           "Notes (a person)\r\n",
                           "-> This feature will not be installed (a person)\r\n"})
    EXPECT_NE(log.find(line), std::string::npos) << line;
  // Nothing of the product is left on the machine.
  for (const auto& entry : fs::recursive_directory_iterator(root / "machine" / "drives" / "c"))
    EXPECT_NE(entry.path().filename(), "tallyo.exe");
}

#endif
