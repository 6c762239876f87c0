/*
 * Serves HTTP/1.1 on the loopback address for tests, optionally over TLS with a freshly made
 * self-signed certificate. The constructor binds and listens, asking for a free port when the port
 * option is 0, and starts an accept thread; every connection then gets its own handler thread. A
 * handler reads one request, records it, and sends the reply that Serve registered for its target,
 * or a 404. A reply can be raw bytes, a body, or a generated pattern of any length, framed by
 * Content-Length or chunked, split into delayed pieces, stalled part way, or ended with a reset.
 * mutex_ guards the replies, the requests and the handler list, and changed_ is notified on each
 * request, piece and closed connection so that WaitFor rechecks its condition.
 */
#include "support/http_test_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>

namespace testsupport {

namespace {

constexpr uint64_t kPatternPeriod = 1048573;  // a prime: no power-of-two period
// Default piece size, which is also the number of bytes the pattern table holds beyond one full
// period.
constexpr size_t kSendBlock = 256 * 1024;

// Built once on first use. One period plus kSendBlock bytes lets a piece of up to kSendBlock bytes
// that starts at any offset sent % kPatternPeriod be read in one run without wrapping.
const std::vector<char>& PatternTable() {
  static const std::vector<char> table = [] {
    std::vector<char> t(kPatternPeriod + kSendBlock);
    for (uint64_t i = 0; i < t.size(); ++i) {
      const uint64_t n = i % kPatternPeriod;
      // Byte n is (n * 131 + n / 977) mod 256; for example, n = 1000 gives 131001, which leaves
      // 185.
      t[i] = static_cast<char>((n * 131 + n / 977) & 0xFF);
    }
    return t;
  }();
  return table;
}

// Where the answer's bytes go: the socket, or TLS over it.
class Wire {
 public:
  // Owns ssl, which the destructor frees, but not fd, which the caller closes.
  Wire(int fd, SSL* ssl) : fd_(fd), ssl_(ssl) {}
  ~Wire() {
    if (ssl_ != nullptr) SSL_free(ssl_);
  }
  // Loops until every byte is out. Any failure returns false; on TLS the error queue is cleared so
  // it cannot spill into later calls on this thread, and MSG_NOSIGNAL turns a closed peer into an
  // error instead of SIGPIPE.
  bool Send(const char* data, size_t size) {
    while (size > 0) {
      if (ssl_ != nullptr) {
        size_t written = 0;
        if (SSL_write_ex(ssl_, data, size, &written) != 1) {
          ERR_clear_error();
          return false;
        }
        data += written;
        size -= written;
        continue;
      }
      const ssize_t n = send(fd_, data, size, MSG_NOSIGNAL);
      if (n <= 0) return false;
      data += n;
      size -= size_t(n);
    }
    return true;
  }
  bool Send(const std::string& text) { return Send(text.data(), text.size()); }
  // The orderly end: TLS announces it before the socket closes.
  void Finish() {
    if (ssl_ != nullptr && SSL_shutdown(ssl_) < 0) ERR_clear_error();
  }
  // Returns the count read, or 0 on end of stream, error or receive timeout; callers treat 0 or
  // less as the end.
  int64_t Receive(char* buffer, size_t size) {
    if (ssl_ != nullptr) {
      size_t got = 0;
      if (SSL_read_ex(ssl_, buffer, size, &got) != 1) {
        ERR_clear_error();
        return 0;
      }
      return int64_t(got);
    }
    const ssize_t n = recv(fd_, buffer, size, 0);
    return n < 0 ? 0 : n;
  }

 private:
  int fd_;
  SSL* ssl_;
};

// Reads until the blank line that ends the head, giving up once more than 64 KiB has arrived
// without it or when the peer stops; any bytes after the blank line are dropped.
bool ReadRequest(Wire& wire, HttpRequestSeen* seen) {
  std::string head;
  char buffer[4096];
  while (head.find("\r\n\r\n") == std::string::npos) {
    if (head.size() > 65536) return false;
    const int64_t got = wire.Receive(buffer, sizeof buffer);
    if (got <= 0) return false;
    head.append(buffer, size_t(got));
  }
  head.erase(head.find("\r\n\r\n"));
  size_t lineEnd = head.find("\r\n");
  const std::string requestLine = head.substr(0, lineEnd);
  const size_t space1 = requestLine.find(' ');
  const size_t space2 = requestLine.find(' ', space1 + 1);
  if (space1 == std::string::npos || space2 == std::string::npos) return false;
  seen->method = requestLine.substr(0, space1);
  seen->target = requestLine.substr(space1 + 1, space2 - space1 - 1);
  // Each header line is split at its first colon; the name is lower-cased, leading spaces are cut
  // from the value, lines without a colon are skipped and a repeated name keeps its last value.
  // For example, "Host: x" gives headers["host"] = "x".
  while (lineEnd != std::string::npos) {
    const size_t start = lineEnd + 2;
    lineEnd = head.find("\r\n", start);
    const std::string line =
        head.substr(start, lineEnd == std::string::npos ? std::string::npos : lineEnd - start);
    const size_t colon = line.find(':');
    if (colon == std::string::npos) continue;
    std::string name = line.substr(0, colon);
    std::transform(name.begin(), name.end(), name.begin(), ::tolower);
    std::string value = line.substr(colon + 1);
    value.erase(0, value.find_first_not_of(' '));
    seen->headers[name] = value;
  }
  return true;
}

// Chunk sizes go out in lower-case hex without leading zeros; for example, 262144 becomes "40000".
std::string Hex(uint64_t value) {
  char text[32];
  std::snprintf(text, sizeof text, "%llx", static_cast<unsigned long long>(value));
  return text;
}

}  // namespace

// The byte the server sends at offset index of a pattern body, so a test can check what it
// received.
char PatternByte(uint64_t index) {
  return PatternTable()[index % kPatternPeriod];
}

HttpTestServer::HttpTestServer(Options options) : options_(std::move(options)) {
  // Ignored for the whole process, so a peer that closes during a TLS write causes an error
  // instead of ending the process.
  signal(SIGPIPE, SIG_IGN);
  // When the TLS context cannot be made, no listener is opened.
  if (options_.tls && !MakeTlsContext()) return;
  const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  const int one = 1;
  setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(options_.port);
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  // If bind, listen, getsockname or pipe fails, the server stays without a listener and why_ holds
  // the errno text.
  if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || listen(fd, 64) != 0 ||
      getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0 ||
      pipe(wakePipe_) != 0) {
    why_ = std::string("cannot listen: ") + std::strerror(errno);
    close(fd);
    return;
  }
  listener_ = fd;
  // Read back from getsockname, so it holds the real port even when 0 was asked for.
  port_ = ntohs(address.sin_port);
  acceptor_ = std::thread([this] { AcceptLoop(); });
}

HttpTestServer::~HttpTestServer() {
  // Set before the wake-up, so both the acceptor and the handlers' send and stall loops stop.
  stopping_.store(true);
  if (listener_ >= 0) {
    const char wake = 1;
    (void)!write(wakePipe_[1], &wake, 1);
    acceptor_.join();
    std::vector<std::thread> handlers;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      // Swapped out under the lock but joined outside it, because each handler takes mutex_ to
      // notify as it ends.
      handlers.swap(handlers_);
    }
    for (std::thread& handler : handlers) handler.join();
    close(listener_);
    close(wakePipe_[0]);
    close(wakePipe_[1]);
  }
  if (tls_ != nullptr) SSL_CTX_free(static_cast<SSL_CTX*>(tls_));
}

// Makes a P-256 key and a certificate for certificateName, signed with its own key. It is valid
// from one hour ago until one day ahead, carries a matching DNS subject alternative name and is
// marked as a CA; its PEM text is kept in certificatePem_.
bool HttpTestServer::MakeTlsContext() {
  EVP_PKEY* key = EVP_EC_gen("P-256");
  X509* certificate = X509_new();
  // The value 2 means X.509 version 3, since versions are counted from zero.
  X509_set_version(certificate, 2);
  ASN1_INTEGER_set(X509_get_serialNumber(certificate), 1);
  X509_gmtime_adj(X509_getm_notBefore(certificate), -3600);
  X509_gmtime_adj(X509_getm_notAfter(certificate), 24 * 3600);
  X509_set_pubkey(certificate, key);
  X509_NAME* name = X509_get_subject_name(certificate);
  X509_NAME_add_entry_by_txt(
      name, "CN", MBSTRING_ASC,
      reinterpret_cast<const unsigned char*>(options_.certificateName.c_str()), -1, -1, 0);
  // Issuer set equal to subject, which makes the certificate self-signed.
  X509_set_issuer_name(certificate, name);
  X509V3_CTX context;
  X509V3_set_ctx_nodb(&context);
  X509V3_set_ctx(&context, certificate, certificate, nullptr, nullptr, 0);
  const std::string san = "DNS:" + options_.certificateName;
  for (const auto& [nid, value] : {std::pair<int, std::string>{NID_subject_alt_name, san},
                                   {NID_basic_constraints, "critical,CA:TRUE"}}) {
    X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value.c_str());
    X509_add_ext(certificate, extension, -1);
    X509_EXTENSION_free(extension);
  }
  X509_sign(certificate, key, EVP_sha256());
  BIO* pem = BIO_new(BIO_s_mem());
  PEM_write_bio_X509(pem, certificate);
  char* text = nullptr;
  const long size = BIO_get_mem_data(pem, &text);
  certificatePem_.assign(text, size_t(size));
  BIO_free(pem);

  SSL_CTX* tls = SSL_CTX_new(TLS_server_method());
  const bool ok = tls != nullptr && SSL_CTX_use_certificate(tls, certificate) == 1 &&
                  SSL_CTX_use_PrivateKey(tls, key) == 1;
  // Freed here, as the context holds its own references to the certificate and key.
  X509_free(certificate);
  EVP_PKEY_free(key);
  if (!ok) {
    why_ = "cannot make the TLS context";
    SSL_CTX_free(tls);
    return false;
  }
  tls_ = tls;
  return true;
}

// A later Serve for the same target replaces the reply; handlers copy it under the lock, so a
// change affects only later requests.
void HttpTestServer::Serve(const std::string& target, HttpReply reply) {
  std::lock_guard<std::mutex> lock(mutex_);
  replies_[target] = std::move(reply);
}

std::vector<HttpRequestSeen> HttpTestServer::Requests() {
  std::lock_guard<std::mutex> lock(mutex_);
  return requests_;
}

// done runs with the mutex released, so it may call Requests; the result is done's last value when
// the time runs out.
bool HttpTestServer::WaitFor(const std::function<bool()>& done, int ms) {
  std::unique_lock<std::mutex> lock(mutex_);
  return changed_.wait_for(lock, std::chrono::milliseconds(ms), [&] {
    lock.unlock();
    const bool held = done();
    lock.lock();
    return held;
  });
}

void HttpTestServer::AcceptLoop() {
  for (;;) {
    pollfd waits[2] = {{listener_, POLLIN, 0}, {wakePipe_[0], POLLIN, 0}};
    // EINTR just polls again.
    if (poll(waits, 2, -1) < 0 && errno != EINTR) return;
    if (stopping_.load()) return;
    // Woken only by the pipe: the loop goes around again, where stopping_ ends it.
    if (!(waits[0].revents & POLLIN)) continue;
    const int fd = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) continue;
    // Counted before the handler starts and lowered after Handle returns, followed by a notify, so
    // waiters see the drop.
    openConnections_.fetch_add(1);
    std::lock_guard<std::mutex> lock(mutex_);
    // Handler threads stay in the list until the destructor joins them.
    handlers_.emplace_back([this, fd] {
      Handle(fd);
      openConnections_.fetch_sub(1);
      std::lock_guard<std::mutex> relock(mutex_);
      changed_.notify_all();
    });
  }
}

void HttpTestServer::Handle(int fd) {
  const int one = 1;
  // Disables Nagle's delay, so the head and small pieces leave at once.
  setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
  // A client that never asks cannot hold the server up.
  timeval timeout{5, 0};
  setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
  SSL* ssl = nullptr;
  if (tls_ != nullptr) {
    ssl = SSL_new(static_cast<SSL_CTX*>(tls_));
    SSL_set_fd(ssl, fd);
    // A failed handshake ends the connection without recording a request.
    if (SSL_accept(ssl) != 1) {
      ERR_clear_error();
      SSL_free(ssl);
      close(fd);
      return;
    }
  }
  bool reset = false;
  {
    // Scoped so the SSL object is freed before the socket is closed at the end.
    Wire wire(fd, ssl);
    HttpRequestSeen seen;
    // A request that cannot be read is neither recorded nor answered.
    if (!ReadRequest(wire, &seen)) {
      close(fd);
      return;
    }
    HttpReply reply;
    {
      // The request is recorded and waiters notified before the reply starts, so a waiter sees it
      // even while its body stalls.
      std::lock_guard<std::mutex> lock(mutex_);
      requests_.push_back(seen);
      changed_.notify_all();
      auto found = replies_.find(seen.target);
      if (found != replies_.end()) {
        reply = found->second;
      } else {
        reply.status = 404;
        reply.reason = "Not Found";
        reply.body = "<html><body>404 Not Found</body></html>";
      }
    }
    reset = reply.reset;
    // Raw bytes go out verbatim, with no head, framing or pattern added.
    if (!reply.raw.empty()) {
      wire.Send(reply.raw);
    } else {
      const uint64_t total = reply.patternBytes > 0 ? reply.patternBytes : reply.body.size();
      std::string head = "HTTP/1.1 " + std::to_string(reply.status) + " " + reply.reason + "\r\n";
      for (const std::string& header : reply.headers) head += header + "\r\n";
      if (reply.framing == HttpReply::Framing::kLength)
        head += "Content-Length: " + std::to_string(reply.announcedLength.value_or(total)) + "\r\n";
      if (reply.framing == HttpReply::Framing::kChunked) head += "Transfer-Encoding: chunked\r\n";
      head += "Connection: close\r\n\r\n";
      bool alive = wire.Send(head);
      const std::vector<char>& pattern = PatternTable();
      // stallAfter caps what is sent: with a total of 1000 and stallAfter 300, 300 bytes go out
      // and the connection is then held open.
      const uint64_t sendUpTo = std::min(total, reply.stallAfter.value_or(total));
      const size_t piece = reply.pieceSize > 0 ? reply.pieceSize : kSendBlock;
      for (uint64_t sent = 0; alive && sent < sendUpTo && !stopping_.load();) {
        if (reply.pieceDelayMs > 0 && sent > 0)
          std::this_thread::sleep_for(std::chrono::milliseconds(reply.pieceDelayMs));
        const size_t n = size_t(std::min<uint64_t>(piece, sendUpTo - sent));
        // With a pattern, each piece starts at sent % kPatternPeriod and reads on contiguously
        // through the table's extra bytes.
        const char* data = reply.patternBytes > 0 ? pattern.data() + size_t(sent % kPatternPeriod)
                                                  : reply.body.data() + size_t(sent);
        if (reply.framing == HttpReply::Framing::kChunked) alive = wire.Send(Hex(n) + "\r\n");
        alive = alive && wire.Send(data, n);
        if (reply.framing == HttpReply::Framing::kChunked) alive = alive && wire.Send("\r\n");
        // Counts body bytes only, not chunk framing.
        if (alive) bodyBytesSent_.fetch_add(n);
        sent += n;
        {
          std::lock_guard<std::mutex> lock(mutex_);
          changed_.notify_all();
        }
      }
      // After a stall, polls every 50 ms until the client closes or errors or the server stops;
      // the rest of the body is never sent.
      if (reply.stallAfter && alive && !reset) {
        // Nothing more: wait for the client to let go.
        char scratch[256];
        while (!stopping_.load()) {
          pollfd wait{fd, POLLIN, 0};
          if (poll(&wait, 1, 50) > 0 && wire.Receive(scratch, sizeof scratch) <= 0) break;
        }
      } else if (alive && reply.framing == HttpReply::Framing::kChunked && sendUpTo == total) {
        wire.Send("0\r\n\r\n");
      }
    }
    // The orderly TLS close is skipped when a reset is wanted.
    if (!reset) wire.Finish();
  }
  if (reset) {
    // A reset instead of the orderly close.
    linger hard{1, 0};
    setsockopt(fd, SOL_SOCKET, SO_LINGER, &hard, sizeof hard);
  }
  close(fd);
}

}  // namespace testsupport
