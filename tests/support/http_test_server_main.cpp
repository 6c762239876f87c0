// qn-test-httpd: the web tests' server as a program, for the Windows tests
// and the benchmark. Serves until it is ended by a signal.
//   qn-test-httpd [--port N] [--ready FILE] [--log FILE] RULE...
//   qn-test-httpd --write-pattern SIZE FILE   writes a generated body
// RULE is TARGET=file:PATH (the file's bytes with their length),
// TARGET=chunked:PATH (the same in chunks), TARGET=slow:SIZE:PIECE:MS (a
// generated body in pieces, each after a pause), TARGET=stall:SIZE:AFTER
// (a generated body of which only the first AFTER bytes are sent) or
// TARGET=status:CODE (a short page with that status). --ready gets the port once the server
// listens; --log a line per request ("GET TARGET") as it arrives.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "support/http_test_server.h"

namespace {

volatile std::sig_atomic_t stop = 0;

bool ReadWhole(const std::string& path, std::string* text) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream all;
  all << in.rdbuf();
  *text = all.str();
  return true;
}

bool AddRule(testsupport::HttpTestServer& server, const std::string& rule) {
  // The target may hold "=" itself (a query): the rule's is the one before
  // a kind.
  size_t eq = std::string::npos;
  for (size_t at = rule.find('='); at != std::string::npos; at = rule.find('=', at + 1)) {
    for (const char* kind : {"file:", "chunked:", "slow:", "stall:", "status:"})
      if (rule.compare(at + 1, std::strlen(kind), kind) == 0) eq = at;
    if (eq != std::string::npos) break;
  }
  if (eq == std::string::npos) return false;
  const std::string target = rule.substr(0, eq);
  const std::string reply_rule = rule.substr(eq + 1);
  testsupport::HttpReply reply;
  if (reply_rule.rfind("file:", 0) == 0 || reply_rule.rfind("chunked:", 0) == 0) {
    const bool chunked = reply_rule[0] == 'c';
    if (!ReadWhole(reply_rule.substr(chunked ? 8 : 5), &reply.body)) return false;
    if (chunked) reply.framing = testsupport::HttpReply::Framing::kChunked;
  } else if (reply_rule.rfind("slow:", 0) == 0) {
    unsigned long long size = 0;
    int piece = 0, ms = 0;
    if (std::sscanf(reply_rule.c_str() + 5, "%llu:%d:%d", &size, &piece, &ms) != 3) return false;
    reply.patternBytes = size;
    reply.pieceSize = size_t(piece);
    reply.pieceDelayMs = ms;
  } else if (reply_rule.rfind("stall:", 0) == 0) {
    unsigned long long size = 0, after = 0;
    if (std::sscanf(reply_rule.c_str() + 6, "%llu:%llu", &size, &after) != 2) return false;
    reply.patternBytes = size;
    reply.stallAfter = after;
  } else if (reply_rule.rfind("status:", 0) == 0) {
    reply.status = std::atoi(reply_rule.c_str() + 7);
    reply.reason = "Status";
    reply.body = "status " + std::to_string(reply.status);
  } else {
    return false;
  }
  server.Serve(target, reply);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4 && std::string(argv[1]) == "--write-pattern") {
    std::ofstream out(argv[3], std::ios::binary);
    const unsigned long long size = std::strtoull(argv[2], nullptr, 10);
    for (unsigned long long i = 0; i < size; ++i) out.put(testsupport::PatternByte(i));
    return out ? 0 : 1;
  }
  testsupport::HttpTestServer::Options options;
  std::string ready, log;
  std::vector<std::string> rules;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--port" && i + 1 < argc)
      options.port = static_cast<uint16_t>(std::atoi(argv[++i]));
    else if (arg == "--ready" && i + 1 < argc)
      ready = argv[++i];
    else if (arg == "--log" && i + 1 < argc)
      log = argv[++i];
    else
      rules.push_back(arg);
  }
  testsupport::HttpTestServer server(options);
  if (!server.ok()) {
    std::fprintf(stderr, "qn-test-httpd: %s\n", server.why().c_str());
    return 1;
  }
  for (const std::string& rule : rules) {
    if (!AddRule(server, rule)) {
      std::fprintf(stderr, "qn-test-httpd: bad rule '%s'\n", rule.c_str());
      return 2;
    }
  }
  std::signal(SIGTERM, [](int) { stop = 1; });
  std::signal(SIGINT, [](int) { stop = 1; });
  if (!ready.empty()) std::ofstream(ready) << server.port() << "\n";
  size_t logged = 0;
  while (!stop) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    const auto requests = server.Requests();
    if (log.empty() || requests.size() == logged) continue;
    std::ofstream out(log, std::ios::app);
    for (; logged < requests.size(); ++logged)
      out << requests[logged].method << " " << requests[logged].target << "\n";
  }
  return 0;
}
