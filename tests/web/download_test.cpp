// Downloads over real HTTP from a test server: every framing of a whole
// body, the statuses that are refused, transfers that break, the reports of
// a slow body, cancelling, TLS and explicit ports.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "web_fixture.h"

namespace {

using testsupport::HttpReply;
using web::DownloadResult;
using webtest::Pattern;
using Framing = HttpReply::Framing;

class Download : public webtest::WebTest {};

HttpReply Body(uint64_t size, Framing framing = Framing::kLength, int status = 200) {
  HttpReply reply;
  reply.status = status;
  reply.patternBytes = size;
  reply.framing = framing;
  return reply;
}

TEST_F(Download, WholeBodiesArriveWhateverTheirFraming) {
  server.Serve("/length.bin", Body(300000));
  server.Serve("/chunked.bin", Body(300000, Framing::kChunked));
  server.Serve("/closed.bin", Body(300000, Framing::kClose));
  server.Serve("/partial.bin", Body(5000, Framing::kLength, 206));
  server.Serve("/empty.bin", Body(0));
  server.Serve("/dir/a%20b.txt?v=1", testsupport::TextReply("query"));
  for (const char* name : {"length", "chunked", "closed"}) {
    EXPECT_EQ(Get(Url("/" + std::string(name) + ".bin")), DownloadResult::kDone) << name;
    EXPECT_TRUE(Read() == Pattern(300000)) << name;
  }
  EXPECT_EQ(Get(Url("/partial.bin")), DownloadResult::kDone);
  EXPECT_EQ(Read(), Pattern(5000));
  EXPECT_EQ(Get(Url("/empty.bin")), DownloadResult::kDone);
  EXPECT_TRUE(Exists(kTarget));
  EXPECT_EQ(Read(), "");
  // The object goes as written; a space is escaped on the way.
  EXPECT_EQ(Get(Url("/dir/a b.txt?v=1")), DownloadResult::kDone);
  EXPECT_EQ(Read(), "query");
  // An older read-only file in the way is replaced.
  platform().files.SetAttributes(kTarget, platform::kAttrReadOnly);
  EXPECT_EQ(Get(Url("/partial.bin")), DownloadResult::kDone);
  EXPECT_EQ(Read(), Pattern(5000));

  const auto requests = server.Requests();
  ASSERT_EQ(requests.size(), 7u);
  EXPECT_EQ(requests[0].method, "GET");
  EXPECT_EQ(requests[0].target, "/length.bin");
  EXPECT_EQ(requests[0].headers.at("host"), "downloads.example");
  EXPECT_EQ(requests[0].headers.at("user-agent"), "setup");
  EXPECT_EQ(requests[0].headers.at("accept"), "*/*");
  EXPECT_EQ(requests[0].headers.at("pragma"), "no-cache");
  EXPECT_EQ(requests[5].target, "/dir/a%20b.txt?v=1");
  EXPECT_TRUE(messages.empty());
  EXPECT_EQ(platform().files.Find(std::string(kFolder) + "\\*.qnpart").size(), 0u);
}

// A status other than 200 and 206 shows the message with its code and
// leaves nothing; so do 401 and 407, whose body is read away first. A file
// already there stays as it was.
TEST_F(Download, RefusedStatusesShowTheirCodeAndLeaveNothing) {
  HttpReply unauthorised = Body(3000, Framing::kLength, 401);
  unauthorised.headers = {"WWW-Authenticate: Basic realm=\"x\""};
  server.Serve("/401", unauthorised);
  server.Serve("/407", Body(10, Framing::kChunked, 407));
  server.Serve("/500", Body(10, Framing::kLength, 500));
  for (const char* path : {"/missing", "/401", "/407", "/500"})
    EXPECT_EQ(Get(Url(path)), DownloadResult::kFailed) << path;
  EXPECT_TRUE(FolderEmpty());
  ASSERT_EQ(messages.size(), 4u);
  EXPECT_EQ(messages[0],
            "Failed to retrieve a HTTP 200 status, Status Code:404\r\nTry later or download using "
            "your browser and add this file to Quillon Folder.");
  EXPECT_NE(messages[1].find("Status Code:401\r\n"), std::string::npos);
  EXPECT_NE(messages[2].find("Status Code:407\r\n"), std::string::npos);
  EXPECT_NE(messages[3].find("Status Code:500\r\n"), std::string::npos);

  testsupport::WriteFile(platform().files.NativePath(kTarget), "older");
  EXPECT_EQ(Get(Url("/missing")), DownloadResult::kFailed);
  EXPECT_EQ(Read(), "older");
}

// Transfers that break fail without a message and leave no file: a body
// shorter than its length, a reset, a cut chunk, a host the machine cannot
// reach, a port nobody listens on, an answer that is not HTTP.
TEST_F(Download, BrokenTransfersLeaveNoFile) {
  HttpReply shortBody = Body(100000);
  shortBody.announcedLength = 200000;
  server.Serve("/short", shortBody);
  HttpReply reset = Body(400000);
  reset.stallAfter = 100000;
  reset.reset = true;
  server.Serve("/reset", reset);
  HttpReply cutChunk = Body(50000, Framing::kChunked);
  cutChunk.stallAfter = 20000;
  cutChunk.reset = true;
  server.Serve("/cut", cutChunk);
  server.Serve("/garbage", testsupport::RawReply("SSH-2.0-OpenSSH\r\n\r\n"));
  for (const char* path : {"/short", "/reset", "/cut", "/garbage"})
    EXPECT_EQ(Get(Url(path)), DownloadResult::kFailed) << path;
  EXPECT_EQ(Get("http://nowhere.example/file.bin"), DownloadResult::kFailed);
  // Without "/" the host is empty.
  EXPECT_EQ(Get("http://downloads.example"), DownloadResult::kFailed);
  {
    testsupport::HttpTestServer closed;
    const uint16_t port = closed.port();
    scratch.AppendConfig("[hosts]\n" + testsupport::HostLine(server) +
                         "\nrefusing.example=127.0.0.1:" + std::to_string(port));
  }
  platform().files.MakeDirectory(kFolder);
  EXPECT_EQ(Get("http://refusing.example/file.bin"), DownloadResult::kFailed);
  EXPECT_TRUE(FolderEmpty());
  EXPECT_TRUE(messages.empty());
}

// A body of about 2.5 seconds: a report about once a second, never two
// within a second, the first after the first second; each "p,t,x" with the
// percentage, the time left with the amounts, and the rate. A transfer
// under a second reports nothing.
TEST_F(Download, SlowBodiesReportAboutOnceASecond) {
  HttpReply slow = Body(50 * 1024);
  slow.pieceSize = 1024;
  slow.pieceDelayMs = 50;
  server.Serve("/slow", slow);
  server.Serve("/quick", Body(1000));
  const uint32_t start = platform().http.TickCount();
  ASSERT_EQ(Get(Url("/slow")), DownloadResult::kDone);
  EXPECT_EQ(Read(), Pattern(50 * 1024));
  ASSERT_GE(reports.size(), 1u);
  ASSERT_LE(reports.size(), 3u);
  EXPECT_GT(reportTicks[0] - start, 1000u);
  for (size_t i = 1; i < reportTicks.size(); ++i)
    EXPECT_GT(reportTicks[i] - reportTicks[i - 1], 1000u);
  int lastPercent = -1;
  for (const std::string& fields : reports) {
    // "P,N sec (D KB of 50.0 KB copied),R Bytes/Sec" or "... KB/Sec".
    const size_t comma1 = fields.find(','), comma2 = fields.find(',', comma1 + 1);
    ASSERT_NE(comma2, std::string::npos) << fields;
    const int percent = std::stoi(fields.substr(0, comma1));
    EXPECT_GT(percent, lastPercent);
    EXPECT_LE(percent, 100);
    lastPercent = percent;
    const std::string progress = fields.substr(comma1 + 1, comma2 - comma1 - 1);
    EXPECT_NE(progress.find(" sec ("), std::string::npos) << fields;
    EXPECT_NE(progress.find(" KB of 50.0 KB copied)"), std::string::npos) << fields;
    const std::string rate = fields.substr(comma2 + 1);
    EXPECT_TRUE(rate.find(" KB/Sec") != std::string::npos ||
                rate.find(" Bytes/Sec") != std::string::npos)
        << fields;
  }
  reports.clear();
  ASSERT_EQ(Get(Url("/quick")), DownloadResult::kDone);
  EXPECT_TRUE(reports.empty());
}

// The cancel flag, noticed after a read, ends the transfer and deletes
// its partial file. A server that has gone quiet cannot hold a cancel up:
// the user-interface thread breaks the read and waits until the worker has
// let go of the file and the connection.
TEST_F(Download, CancelDeletesThePartialFile) {
  HttpReply slow = Body(200 * 1024);
  slow.pieceSize = 4096;
  slow.pieceDelayMs = 20;
  server.Serve("/slow", slow);
  std::thread canceller([this] {
    server.WaitFor([this] { return server.BodyBytesSent() >= 40 * 1024; }, 10000);
    cancel.store(true);
  });
  EXPECT_EQ(Get(Url("/slow")), DownloadResult::kCancelled);
  canceller.join();
  EXPECT_LT(server.BodyBytesSent(), 200u * 1024);
  EXPECT_TRUE(FolderEmpty());

  cancel.store(false);
  HttpReply stalled = Body(100000);
  stalled.stallAfter = 30000;
  server.Serve("/stalled", stalled);
  const uint64_t sentBefore = server.BodyBytesSent();
  web::DownloadOutcome outcome;
  std::atomic<bool> done{false};
  // As the engine's worker does, the download's caller tells the
  // user-interface thread that a worker runs.
  platform().ui.WorkerStarted();
  std::thread worker([&] {
    outcome = web::Download(platform(), Url("/stalled"), kTarget, hooks, false);
    done.store(true);
    platform().ui.WorkerEnded();
  });
  ASSERT_TRUE(server.WaitFor([&] { return server.BodyBytesSent() >= sentBefore + 30000; }, 10000));
  EXPECT_TRUE(Exists(std::string(kTarget) + ".qnpart"));
  const auto before = std::chrono::steady_clock::now();
  cancel.store(true);
  transfer.StopAndWait(platform().ui);
  EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::seconds(5));
  EXPECT_FALSE(transfer.Running());
  EXPECT_TRUE(FolderEmpty());
  worker.join();
  EXPECT_TRUE(done.load());
  EXPECT_EQ(outcome.result, DownloadResult::kCancelled);
  EXPECT_TRUE(server.WaitFor([this] { return server.OpenConnections() == 0; }, 5000));
}

// "https://" speaks TLS to port 443 and trusts what the machine trusts;
// ":PORT" after the host goes to that port. A plain address with "http://"
// written twice still works, as every "http://" is removed.
TEST_F(Download, SecureAddressesAndExplicitPorts) {
  testsupport::HttpTestServer::Options tls;
  tls.tls = true;
  testsupport::HttpTestServer secure(tls);
  ASSERT_TRUE(secure.ok()) << secure.why();
  secure.Serve("/secure.bin", Body(70000, Framing::kClose));
  server.Serve("/plain.bin", testsupport::TextReply("plain"));
  const std::string hosts =
      "[hosts]\ndownloads.example:443=127.0.0.1:" + std::to_string(secure.port()) +
      "\ndownloads.example:8123=127.0.0.1:" + std::to_string(server.port()) + "\n";
  scratch.AppendConfig(hosts);
  platform().files.MakeDirectory(kFolder);
  // The machine does not trust the server's own certificate yet.
  EXPECT_EQ(Get("https://downloads.example/secure.bin"), DownloadResult::kFailed);
  EXPECT_TRUE(FolderEmpty());

  testsupport::WriteFile(std::filesystem::path(scratch.machine().folder()) / "roots.pem",
                         secure.certificatePem());
  scratch.AppendConfig("[network]\ntrusted_roots=roots.pem");
  platform().files.MakeDirectory(kFolder);
  EXPECT_EQ(Get("https://downloads.example/secure.bin"), DownloadResult::kDone);
  EXPECT_EQ(Read(), Pattern(70000));
  EXPECT_EQ(Get("http://downloads.example:8123/plain.bin"), DownloadResult::kDone);
  EXPECT_EQ(Read(), "plain");
  EXPECT_EQ(Get("http://http://downloads.example:8123/plain.bin"), DownloadResult::kDone);
  const auto requests = server.Requests();
  ASSERT_FALSE(requests.empty());
  EXPECT_EQ(requests.back().headers.at("host"), "downloads.example:8123");
}

TEST_F(Download, LargeFilesArriveWhole) {
  const uint64_t size = 16ull << 20;
  server.Serve("/large.bin", Body(size));
  ASSERT_EQ(Get(Url("/large.bin")), DownloadResult::kDone);
  const std::string saved = Read();
  ASSERT_EQ(saved.size(), size);
  for (uint64_t i = 0; i < size; i += 4093)
    ASSERT_EQ(saved[i], testsupport::PatternByte(i)) << "byte " << i;
  for (uint64_t i = size - 100; i < size; ++i) ASSERT_EQ(saved[i], testsupport::PatternByte(i));
}

}  // namespace
