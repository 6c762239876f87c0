/*
 * Opens the byte channel that HTTP talks over: a TCP connection to an IPv4 address, made with a
 * bounded wait, then switched to blocking with send and receive time-outs, and optionally wrapped
 * in TLS. SocketChannel owns the descriptor; TlsChannel owns the SSL objects and the SocketChannel
 * beneath them. Abort on either sets a flag and shuts the socket down, which wakes a receive
 * waiting in another thread. Each failure returns null with `error` set and releases what was
 * built so far.
 */
#include "platform/sim/http_channel.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <mutex>

namespace platform::sim {

namespace {

// How long a connection may take to be made, and an answer to go quiet.
constexpr int kConnectTimeoutMs = 10000;
// Used as both the receive and the send time-out, so a peer that stays silent this long makes the
// call fail.
constexpr int kReceiveTimeoutSeconds = 30;

std::string SystemError(const std::string& what) {
  return what + ": " + std::strerror(errno);
}

int Connect(const NetworkEndpoint& endpoint, std::string* error) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(endpoint.port);
  // Only a numeric IPv4 address is accepted; no name is resolved here.
  if (inet_pton(AF_INET, endpoint.address.c_str(), &address.sin_addr) != 1) {
    *error = "bad address " + endpoint.address;
    return -1;
  }
  // Non-blocking, so that the connect below can be bounded by poll.
  const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd < 0) {
    *error = SystemError("socket");
    return -1;
  }
  // A connect that completes at once skips the wait.
  if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    if (errno != EINPROGRESS) {
      *error = SystemError("cannot connect to the server");
      close(fd);
      return -1;
    }
    pollfd p{fd, POLLOUT, 0};
    int soError = 0;
    socklen_t length = sizeof soError;
    // The socket turns writable when the attempt ends, and SO_ERROR tells success from refusal. A
    // poll time-out leaves soError at 0, so ETIMEDOUT is reported instead.
    if (poll(&p, 1, kConnectTimeoutMs) != 1 ||
        getsockopt(fd, SOL_SOCKET, SO_ERROR, &soError, &length) != 0 || soError != 0) {
      errno = soError != 0 ? soError : ETIMEDOUT;
      *error = SystemError("cannot connect to the server");
      close(fd);
      return -1;
    }
  }
  // Blocking from here, with a bound on every wait for the peer.
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  timeval timeout{kReceiveTimeoutSeconds, 0};
  setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
  setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);
  const int one = 1;
  setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
  return fd;
}

class SocketChannel : public HttpChannel {
 public:
  explicit SocketChannel(int fd) : fd_(fd) {}
  ~SocketChannel() override { close(fd_); }

  int64_t Receive(char* buffer, size_t size) override {
    for (;;) {
      if (aborted_.load()) return -1;
      const ssize_t got = recv(fd_, buffer, size, 0);
      // Zero is the peer's orderly close. An abort that lands during the receive still reports
      // failure.
      if (got >= 0) return aborted_.load() ? -1 : got;
      if (errno != EINTR) return -1;  // reset, time-out
    }
  }
  bool SendAll(const std::string& bytes) override {
    size_t sent = 0;
    while (sent < bytes.size()) {
      if (aborted_.load()) return false;
      // MSG_NOSIGNAL stops a closed peer from raising SIGPIPE on this plain socket.
      const ssize_t n = send(fd_, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
      if (n < 0 && errno == EINTR) continue;
      // A send of zero bytes ends the loop as a failure.
      if (n <= 0) return false;
      sent += size_t(n);
    }
    return true;
  }
  void Abort() override {
    aborted_.store(true);
    shutdown(fd_, SHUT_RDWR);  // wakes a receive that waits
  }
  int fd() const { return fd_; }

 private:
  int fd_;
  std::atomic<bool> aborted_{false};
};

std::string TlsError(const std::string& what) {
  // Only the oldest queued error is quoted; the rest of the queue is cleared.
  const unsigned long code = ERR_get_error();
  char text[256] = "";
  if (code != 0) ERR_error_string_n(code, text, sizeof text);
  ERR_clear_error();
  return what + (code != 0 ? std::string(": ") + text : std::string());
}

class TlsChannel : public HttpChannel {
 public:
  TlsChannel(std::unique_ptr<SocketChannel> socket, SSL_CTX* context, SSL* ssl)
      : socket_(std::move(socket)), context_(context), ssl_(ssl) {}
  // The socket member is destroyed after this body, so SSL_free runs while the descriptor is still
  // open.
  ~TlsChannel() override {
    SSL_free(ssl_);
    SSL_CTX_free(context_);
  }

  int64_t Receive(char* buffer, size_t size) override {
    size_t got = 0;
    const int status = SSL_read_ex(ssl_, buffer, size, &got);
    if (status == 1) return int64_t(got);
    const int reason = SSL_get_error(ssl_, status);
    ERR_clear_error();
    // A close announced by the peer ends the stream; anything else (a TCP
    // close without it included) is a failure: the data may be cut.
    return reason == SSL_ERROR_ZERO_RETURN ? 0 : -1;
  }
  bool SendAll(const std::string& bytes) override {
    size_t written = 0;
    const bool ok =
        SSL_write_ex(ssl_, bytes.data(), bytes.size(), &written) == 1 && written == bytes.size();
    if (!ok) ERR_clear_error();
    return ok;
  }
  // Shutting the socket down makes a waiting SSL_read_ex fail.
  void Abort() override { socket_->Abort(); }

 private:
  std::unique_ptr<SocketChannel> socket_;
  SSL_CTX* context_;
  SSL* ssl_;
};

std::unique_ptr<HttpChannel> StartTls(std::unique_ptr<SocketChannel> socket,
                                      const std::string& host, const std::string& trustedRoots,
                                      std::string* error) {
  // OpenSSL writes to the socket itself: a peer gone away must not end the
  // process.
  static std::once_flag ignorePipe;
  std::call_once(ignorePipe, [] { signal(SIGPIPE, SIG_IGN); });
  SSL_CTX* context = SSL_CTX_new(TLS_client_method());
  if (context == nullptr) {
    *error = TlsError("cannot start TLS");
    return nullptr;
  }
  // TLS 1.2 is the lowest version accepted, and the handshake fails when the peer's certificate
  // chain does not verify.
  SSL_CTX_set_min_proto_version(context, TLS1_2_VERSION);
  SSL_CTX_set_verify(context, SSL_VERIFY_PEER, nullptr);
  // An empty `trustedRoots` uses the system's default certificate store; otherwise it names a PEM
  // file of root certificates.
  const bool rootsLoaded = trustedRoots.empty() ? SSL_CTX_set_default_verify_paths(context) == 1
                                                : SSL_CTX_load_verify_locations(
                                                      context, trustedRoots.c_str(), nullptr) == 1;
  if (!rootsLoaded) {
    *error = TlsError("cannot read the trusted root certificates " + trustedRoots);
    SSL_CTX_free(context);
    return nullptr;
  }
  SSL* ssl = SSL_new(context);
  // SNI tells the server which name is wanted, and SSL_set1_host makes verification check that the
  // certificate is for that name.
  if (ssl == nullptr || SSL_set_fd(ssl, socket->fd()) != 1 ||
      SSL_set_tlsext_host_name(ssl, host.c_str()) != 1 || SSL_set1_host(ssl, host.c_str()) != 1) {
    *error = TlsError("cannot start TLS");
    SSL_free(ssl);
    SSL_CTX_free(context);
    return nullptr;
  }
  if (SSL_connect(ssl) != 1) {
    // A failed verification is reported with its reason; otherwise the queued OpenSSL error is
    // used.
    const long verify = SSL_get_verify_result(ssl);
    *error = verify != X509_V_OK ? std::string("the server's certificate is not trusted: ") +
                                       X509_verify_cert_error_string(verify)
                                 : TlsError("the secure connection failed");
    ERR_clear_error();
    SSL_free(ssl);
    SSL_CTX_free(context);
    return nullptr;
  }
  return std::make_unique<TlsChannel>(std::move(socket), context, ssl);
}

}  // namespace

std::unique_ptr<HttpChannel> OpenHttpChannel(const NetworkEndpoint& endpoint,
                                             const std::string& host, bool secure,
                                             const std::string& trustedRoots, std::string* error) {
  const int fd = Connect(endpoint, error);
  if (fd < 0) return nullptr;
  auto socket = std::make_unique<SocketChannel>(fd);
  // For TLS, `host` is the name sent and checked, while the endpoint gives only the address. When
  // StartTls fails, the socket it was handed is destroyed, which closes the connection.
  if (!secure) return socket;
  return StartTls(std::move(socket), host, trustedRoots, error);
}

}  // namespace platform::sim
