// Downloads one large file from a local test server with the sim's client
// (the whole download: the web layer's transfer into a file of a sim
// machine) and with curl into a file beside it, alternating, and prints
// each one's best throughput and the ratio.
// usage: web_bench SIZE_MB ROUNDS WORK_DIR
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/sim/sim_machine.h"
#include "support/http_test_server.h"
#include "web/download.h"

namespace {

using Clock = std::chrono::steady_clock;

// Reads the clock when called, so it must be called right after the step being timed.
double Seconds(Clock::time_point from) {
  return std::chrono::duration<double>(Clock::now() - from).count();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: web_bench SIZE_MB ROUNDS WORK_DIR\n");
    return 2;
  }
  // Shifting by 20 turns megabytes into bytes: "64" gives 67108864. The same value sets the served
  // body and the file size each download is checked against.
  const uint64_t size = std::strtoull(argv[1], nullptr, 10) << 20;
  const int rounds = std::atoi(argv[2]);
  const std::filesystem::path work = argv[3];
  testsupport::HttpTestServer server;
  if (!server.ok()) {
    std::fprintf(stderr, "web_bench: %s\n", server.why().c_str());
    return 1;
  }
  testsupport::HttpReply reply;
  reply.patternBytes = size;
  server.Serve("/big.bin", reply);

  std::filesystem::create_directories(work / "machine");
  platform::sim::MachineOptions options;
  options.machineDir = (work / "machine").string();
  std::string error;
  // This first Open comes before machine.ini is appended to. The second Open below is what reads
  // the added [hosts] line.
  if (!platform::sim::SimMachine::Open(options, &error)) {
    std::fprintf(stderr, "web_bench: %s\n", error.c_str());
    return 1;
  }
  {
    FILE* ini = std::fopen((work / "machine" / "machine.ini").c_str(), "a");
    // Maps bench.example to the local server's port, so the sim client and curl fetch the same
    // body from the same server.
    std::fprintf(ini, "\n[hosts]\nbench.example=127.0.0.1:%u\n", server.port());
    std::fclose(ini);
  }
  auto machine = platform::sim::SimMachine::Open(options, &error);
  if (!machine) {
    std::fprintf(stderr, "web_bench: %s\n", error.c_str());
    return 1;
  }
  platform::Platform& platform = machine->platform();
  const std::string curlTarget = (work / "curl.bin").string();
  const std::string command = "curl -s -f -o '" + curlTarget +
                              "' http://127.0.0.1:" + std::to_string(server.port()) + "/big.bin";
  // Both bests start at 1e9 s, so the first round always replaces them. The minimum of the rounds
  // is reported for each client.
  double bestSim = 1e9, bestCurl = 1e9;
  for (int round = 0; round < rounds; ++round) {
    web::DownloadHooks hooks;
    Clock::time_point start = Clock::now();
    const web::DownloadOutcome outcome =
        web::Download(platform, "http://bench.example/big.bin", "C:\\big.bin", hooks, true);
    const double sim = Seconds(start);
    // A round counts only when the download reports kDone and the host file holds exactly size
    // bytes.
    if (outcome.result != web::DownloadResult::kDone ||
        std::filesystem::file_size(platform.files.NativePath("C:\\big.bin")) != size) {
      std::fprintf(stderr, "web_bench: the sim's download failed: %s\n", outcome.why.c_str());
      return 1;
    }
    start = Clock::now();
    // With -f, curl exits nonzero on an HTTP error status; -s silences its progress output.
    if (std::system(command.c_str()) != 0 || std::filesystem::file_size(curlTarget) != size) {
      std::fprintf(stderr, "web_bench: curl failed\n");
      return 1;
    }
    const double curl = Seconds(start);
    std::printf("round %d: sim client %.3f s, curl %.3f s\n", round + 1, sim, curl);
    bestSim = std::min(bestSim, sim);
    bestCurl = std::min(bestCurl, curl);
  }
  // Here MB means 1048576 bytes. The ratio is above 1 when the sim client is faster: a sim best of
  // 0.5 s and a curl best of 0.4 s give 0.80.
  const double mb = double(size) / 1048576;
  std::printf("sim client: %.0f MB/s\ncurl:       %.0f MB/s\nratio (sim client / curl): %.2f\n",
              mb / bestSim, mb / bestCurl, bestCurl / bestSim);
  return 0;
}
