// A sim machine whose network leads "downloads.example" to a real test
// server, and the download hooks a test records.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <string>
#include <vector>

#include "support/host_files.h"
#include "support/http_test_server.h"
#include "support/scratch_machine.h"
#include "web/download.h"

namespace webtest {

// Each byte i is PatternByte(i), so a saved body can be compared whole with what the server sent
// for patternBytes.
inline std::string Pattern(uint64_t size) {
  std::string text(size, '\0');
  for (uint64_t i = 0; i < size; ++i) text[i] = testsupport::PatternByte(i);
  return text;
}

class WebTest : public ::testing::Test {
 protected:
  static constexpr const char* kFolder = "C:\\Downloads";
  static constexpr const char* kTarget = "C:\\Downloads\\file.bin";

  // HostLine(server) leads downloads.example to this server's port, so the server must be up
  // before its line goes into the machine's configuration. The folder is made here so that a
  // download has a place to write.
  void SetUp() override {
    ASSERT_TRUE(server.ok()) << server.why();
    scratch.AppendConfig("[hosts]\n" + testsupport::HostLine(server));
    ASSERT_TRUE(scratch.ok());
    platform().files.MakeDirectory(kFolder);
    hooks.cancelRequested = [this] { return cancel.load(); };
    // Hooks can run on another thread (the cancel test runs Download on a worker), so each
    // recorder takes the mutex. Ticks come from the platform's own clock, to be compared with
    // TickCount read in a test.
    hooks.report = [this](const std::string& fields) {
      std::lock_guard<std::mutex> lock(mutex);
      reports.push_back(fields);
      reportTicks.push_back(platform().http.TickCount());
      if (onReport) onReport();
    };
    hooks.showMessage = [this](const std::string& text) {
      std::lock_guard<std::mutex> lock(mutex);
      messages.push_back(text);
    };
    hooks.log = [this](const std::string& line) {
      std::lock_guard<std::mutex> lock(mutex);
      log.push_back(line);
    };
    // Pointing hooks at transfer lets a test break a running download from outside with
    // StopAndWait.
    hooks.active = &transfer;
  }

  platform::Platform& platform() { return scratch.platform(); }
  web::DownloadResult Get(const std::string& url, const std::string& target = kTarget) {
    return web::Download(platform(), url, target, hooks, true).result;
  }
  std::string Url(const std::string& path) { return "http://downloads.example" + path; }
  bool Exists(const std::string& path) { return platform().files.Exists(path); }
  std::string Read(const std::string& path = kTarget) {
    return testsupport::ReadFile(platform().files.NativePath(path));
  }
  // Nothing of a download is left in its folder.
  bool FolderEmpty() { return platform().files.Find(std::string(kFolder) + "\\*.*").size() <= 2; }

  testsupport::HttpTestServer server;
  testsupport::ScratchMachine scratch;
  web::ActiveTransfer transfer;
  web::DownloadHooks hooks;
  // Atomic, because a test thread sets it while the download reads it through cancelRequested.
  std::atomic<bool> cancel{false};
  std::mutex mutex;
  // All three lists are written only under the mutex, as the hooks fill them.
  std::vector<std::string> reports, messages, log;
  std::vector<uint32_t> reportTicks;
  std::function<void()> onReport;
};

}  // namespace webtest
