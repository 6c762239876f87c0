// File records whose source is a web address, installed from a real test
// server: downloaded into their folder with the page's download bar, or
// failed as a copy fails (the question, a vital file's abort), and a
// cancel in the middle of a transfer.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <thread>

#include "install_scenario.h"
#include "support/http_test_server.h"
#include "support/sim_run_hooks.h"

namespace {

using enginetest::InstallScenario;
using testsupport::HttpReply;

const char kScript[] =
    "[APPINFO]\r\na1=Test Product\r\na2=1.0\r\na3={5A0C1E22-0000-4000-8000-000000000001}\r\n"
    "[MERGEMODULES]\r\nTOTAL=0\r\n";

std::string Record(const std::string& options, const std::string& folder = "<InstallDir>",
                   const std::string& feature = "") {
  return "Destination Computer\\" + folder + "*" + options + "*0*0|" + feature;
}

HttpReply Pattern(uint64_t size) {
  HttpReply reply;
  reply.patternBytes = size;
  return reply;
}

std::string PatternText(uint64_t size) {
  std::string text(size, '\0');
  for (uint64_t i = 0; i < size; ++i) text[i] = testsupport::PatternByte(i);
  return text;
}

class WebFile : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(server.ok()) << server.why();
    s.Script(kScript);
    s.MachineConfig("[hosts]\n" + testsupport::HostLine(server));
    testsupport::RecordPrompts(s.machine(), prompts, noAnswer);
  }
  std::string Url(const std::string& path) { return "http://downloads.example" + path; }
  bool LeftoversIn(const std::string& folder) {
    return !s.platform().files.Find(folder + "*.qnpart").empty();
  }

  testsupport::HttpTestServer server;
  InstallScenario s;
  std::vector<std::string> prompts;
  std::optional<int> noAnswer;
};

// Each record lands in its folder under the name after the address's last
// "/", with its options and a FILE line; the bar shows for each download,
// reports a transfer of over a second and hides again. A condition suffix
// is shown and changes nothing; a record of a feature not chosen is
// neither fetched nor logged, as a copy would not be.
TEST_F(WebFile, RecordsAreDownloadedIntoTheirFolders) {
  HttpReply slow = Pattern(24 * 1024);
  slow.pieceSize = 1024;
  slow.pieceDelayMs = 55;
  server.Serve("/files/tool.exe", slow);
  server.Serve("/files/data.bin", Pattern(5000));
  server.Serve("/files/extra.txt", testsupport::TextReply("extra"));
  engine::ConditionRecord never;
  never.name = "Never";
  never.left = "1";
  never.op = "==";
  never.right = "2";
  s.state.conditions.Add(never);
  s.features.states["Extras"] = 255;  // not selected
  s.DataInf({Url("/files/tool.exe"), Record("1"), Url("/files/data.bin{Never}"),
             Record("0", "<InstallDir>data"), Url("/files/extra.txt"),
             Record("0", "<InstallDir>", "Extras")});
  s.replaceActions = false;
  s.Run();
  EXPECT_EQ(s.engine().skipToEnd(), -1);
  const std::string dir = s.InstallDir();
  EXPECT_EQ(s.ReadFile(dir + "tool.exe"), PatternText(24 * 1024));
  EXPECT_EQ(s.platform().files.GetAttributes(dir + "tool.exe") & platform::kAttrReadOnly,
            platform::kAttrReadOnly);
  EXPECT_EQ(s.ReadFile(dir + "data\\data.bin"), PatternText(5000));
  EXPECT_FALSE(s.Exists(dir + "extra.txt"));
  EXPECT_EQ(s.LogLinesOf("FILE"),
            (std::vector<std::string>{dir + "tool.exe", dir + "data\\data.bin"}));
  EXPECT_EQ(prompts, (std::vector<std::string>{"|FALSE"}));
  const auto requests = server.Requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[1].target, "/files/data.bin");

  const std::vector<std::string>& bar = s.page.downloadBar;
  ASSERT_GE(bar.size(), 5u);
  EXPECT_EQ(bar.front(), "show");
  EXPECT_EQ(bar[bar.size() - 3], "hide");
  EXPECT_EQ(bar[bar.size() - 2], "show");
  EXPECT_EQ(bar.back(), "hide");
  EXPECT_EQ(std::count(bar.begin(), bar.end(), "show"), 2);
  // "p,t,x" reports of the slow file, between its show and hide.
  EXPECT_NE(bar[1].find(" KB of 24.0 KB copied),"), std::string::npos) << bar[1];
  EXPECT_FALSE(LeftoversIn(dir));
}

// A download that fails is a file that failed: the status message, then
// the question. Retry fetches again; Ignore leaves no file and no FILE
// line; a vital file aborts the run with the abort message, and the run is
// rolled back: the file fetched on Retry is gone again, with the log.
TEST_F(WebFile, FailedDownloadsAreFailedFiles) {
  HttpReply shortBody = Pattern(4000);
  shortBody.announcedLength = 9000;
  server.Serve("/cut.bin", shortBody);
  s.DataInf({Url("/later.bin"), Record("0"), Url("/cut.bin"), Record("0"),
             "http://unknown.example/vital.dll", Record("16"), Url("/never.bin"), Record("0")});
  s.answers = {1, 2};  // Retry the first, Ignore the second
  s.beforeAnswer = [this] {
    if (s.questions.size() == 1) server.Serve("/later.bin", testsupport::TextReply("later"));
  };
  s.Run();
  const std::string dir = s.InstallDir();
  ASSERT_EQ(s.questions.size(), 3u);
  EXPECT_EQ(s.questions[0], std::make_pair("Quillon can't copy the file:\r\n" + dir +
                                               "later.bin\r\nWhat you would like to do ?",
                                           1));
  EXPECT_EQ(s.questions[1].first,
            "Quillon can't copy the file:\r\n" + dir + "cut.bin\r\nWhat you would like to do ?");
  EXPECT_EQ(s.questions[2], std::make_pair("Quillon will abort installation, the file:\r\n" + dir +
                                               "vital.dll\r\nCan't be installed.",
                                           255));
  ASSERT_EQ(prompts.size(), 1u);
  EXPECT_NE(prompts[0].find("Status Code:404\r\n"), std::string::npos);
  EXPECT_FALSE(s.Exists(dir + "later.bin"));
  EXPECT_FALSE(s.Exists(dir + "cut.bin"));
  EXPECT_FALSE(s.Exists(dir + "vital.dll"));
  EXPECT_FALSE(s.Exists(s.UninstallLogPath()));
  EXPECT_EQ(s.engine().skipToEnd(), 255);
  // The pass stopped at the vital file.
  for (const auto& request : server.Requests()) EXPECT_NE(request.target, "/never.bin");
  EXPECT_FALSE(LeftoversIn(dir));
}

// Cancelling while a file arrives stops the transfer after its next read,
// deletes the partial file and aborts the pass; an address whose name
// would leave the folder is never fetched.
TEST_F(WebFile, CancelMidTransferAndNamesOutsideTheFolder) {
  HttpReply slow = Pattern(400 * 1024);
  slow.pieceSize = 4096;
  slow.pieceDelayMs = 20;
  server.Serve("/big.bin", slow);
  std::atomic<bool> cancelled{false};
  s.state.userCancelled = [&] { return cancelled.load(); };
  s.DataInf({Url("/..\\..\\evil.dll"), Record("0"), Url("/big.bin"), Record("0"), Url("/after.bin"),
             Record("0")});
  std::thread canceller([&] {
    server.WaitFor([&] { return server.BodyBytesSent() >= 40 * 1024; }, 10000);
    cancelled.store(true);
  });
  s.Run();
  canceller.join();
  const std::string dir = s.InstallDir();
  ASSERT_EQ(s.questions.size(), 1u);
  EXPECT_EQ(s.questions[0].first, "Quillon can't copy the file:\r\n" + Url("/..\\..\\evil.dll") +
                                      "\r\nWhat you would like to do ?");
  EXPECT_FALSE(s.Exists(dir + "big.bin"));
  EXPECT_FALSE(LeftoversIn(dir));
  EXPECT_TRUE(s.LogLinesOf("FILE").empty());
  EXPECT_EQ(s.engine().skipToEnd(), 255);
  const auto requests = server.Requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].target, "/big.bin");
  EXPECT_LT(server.BodyBytesSent(), 400u * 1024);
}

}  // namespace
