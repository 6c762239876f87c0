// The web: HTTP requests over the system's Internet interface, answers read
// as they arrive, and the tick counter that times transfers.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace platform {

// Where a request goes.
struct HttpTarget {
  std::string host;
  uint16_t port = 80;
  bool secure = false;  // TLS
  std::string object;   // path and query, without the leading "/"
};

// What a read of an answer's body gives besides bytes.
constexpr int64_t kHttpBodyEnd = 0;
constexpr int64_t kHttpReadFailed = -1;

// One answer: its status and headers, then its body as it arrives.
class HttpResponse {
 public:
  virtual ~HttpResponse() = default;

  // The status code; nothing when the query fails.
  virtual std::optional<int> StatusCode() = 0;
  // The announced body length; nothing when the answer announces none.
  virtual std::optional<uint64_t> ContentLength() = 0;
  // Up to `size` bytes of the body (more than 0), kHttpBodyEnd once it has
  // ended, kHttpReadFailed when the connection broke or the answer is
  // malformed.
  virtual int64_t Read(char* buffer, size_t size) = 0;
  // From another thread: a read waiting for data, and every later one,
  // fail at once. The object stays the reader's to destroy.
  virtual void Abort() = 0;
};

class HttpSession {
 public:
  virtual ~HttpSession() = default;

  // Connects and sends a GET for the target's object that accepts `accept`
  // and bypasses every cache. Null with `error` set when the host cannot be
  // reached or no answer comes.
  virtual std::unique_ptr<HttpResponse> Get(const HttpTarget& target, const std::string& accept,
                                            std::string* error) = 0;
  // Opens a whole address the way the system parses it, with no headers of
  // the caller's. Null with `error` set on failure.
  virtual std::unique_ptr<HttpResponse> OpenUrl(const std::string& url, std::string* error) = 0;
};

class Http {
 public:
  virtual ~Http() = default;

  // A session with the machine's preconfigured proxy settings; null with
  // `error` set when none can be opened.
  virtual std::unique_ptr<HttpSession> OpenSession(const std::string& userAgent,
                                                   std::string* error) = 0;
  // The running program's base name, the user agent of downloads.
  virtual std::string ApplicationName() const = 0;
  // Milliseconds of the system's tick counter; wraps like it.
  virtual uint32_t TickCount() const = 0;
};

}  // namespace platform
