// A real HTTP server on a port of this host for the web tests: each path
// answers as the test says, including the answers a good server never gives
// (a body shorter than its length, a reset, a stall). Plain or TLS with a
// certificate of its own; one thread per connection, one answer each.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace testsupport {

// Byte `index` of every generated body.
char PatternByte(uint64_t index);

struct HttpReply {
  enum class Framing { kLength, kChunked, kClose };

  int status = 200;
  std::string reason = "OK";
  std::vector<std::string> headers;  // more "Name: value" lines
  std::string body;
  uint64_t patternBytes = 0;  // a generated body of this many bytes instead
  Framing framing = Framing::kLength;
  // The Content-Length sent in place of the body's own (kLength only).
  std::optional<uint64_t> announcedLength;
  // A slow body: pieces of this size, each after this pause.
  size_t pieceSize = 0;
  int pieceDelayMs = 0;
  // After this many body bytes the server sends nothing more and waits
  // for the client to go away.
  std::optional<uint64_t> stallAfter;
  // Ends the connection with a reset instead of a close.
  bool reset = false;
  // Sent as it is instead of everything above.
  std::string raw;
};

// An answer of this body with its length, and one sent as it is.
inline HttpReply TextReply(std::string body, int status = 200) {
  HttpReply reply;
  reply.status = status;
  reply.body = std::move(body);
  return reply;
}
inline HttpReply RawReply(std::string raw) {
  HttpReply reply;
  reply.raw = std::move(raw);
  return reply;
}

struct HttpRequestSeen {
  std::string method;
  std::string target;                          // "/path?query"
  std::map<std::string, std::string> headers;  // names in lower case
};

class HttpTestServer {
 public:
  struct Options {
    uint16_t port = 0;  // 0: a free one
    bool tls = false;
    std::string certificateName = "downloads.example";  // with TLS
  };

  explicit HttpTestServer(Options options);
  HttpTestServer() : HttpTestServer(Options{}) {}
  ~HttpTestServer();
  HttpTestServer(const HttpTestServer&) = delete;
  HttpTestServer& operator=(const HttpTestServer&) = delete;

  // False when the port could not be had; why() says why.
  bool ok() const { return listener_ >= 0; }
  const std::string& why() const { return why_; }
  uint16_t port() const { return port_; }
  // The certificate (PEM) a client must trust, with TLS.
  const std::string& certificatePem() const { return certificatePem_; }

  // The answer for an exact target ("/path?query"); others get a 404.
  void Serve(const std::string& target, HttpReply reply);

  std::vector<HttpRequestSeen> Requests();
  uint64_t BodyBytesSent() const { return bodyBytesSent_.load(); }
  // Connections whose handler has not ended (a stalled one ends when the
  // client closes its side).
  int OpenConnections() const { return openConnections_.load(); }
  // Waits up to `ms` for `done`; true when it held.
  bool WaitFor(const std::function<bool()>& done, int ms);

 private:
  void AcceptLoop();
  void Handle(int fd);
  bool MakeTlsContext();

  Options options_;
  std::string why_;
  int listener_ = -1;
  int wakePipe_[2] = {-1, -1};
  uint16_t port_ = 0;
  void* tls_ = nullptr;  // SSL_CTX
  std::string certificatePem_;
  std::atomic<bool> stopping_{false};
  std::atomic<uint64_t> bodyBytesSent_{0};
  std::atomic<int> openConnections_{0};
  std::mutex mutex_;
  std::condition_variable changed_;
  std::map<std::string, HttpReply> replies_;
  std::vector<HttpRequestSeen> requests_;
  std::vector<std::thread> handlers_;
  std::thread acceptor_;
};

// machine.ini's line that leads the sim's `name` to this server.
inline std::string HostLine(const HttpTestServer& server,
                            const std::string& name = "downloads.example") {
  return name + "=127.0.0.1:" + std::to_string(server.port());
}

}  // namespace testsupport
