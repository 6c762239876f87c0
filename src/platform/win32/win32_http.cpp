#include "platform/win32/win32_http.h"

#include <windows.h>
#include <wininet.h>

#include <atomic>
#include <cstdlib>
#include <mutex>

namespace platform::win32 {

namespace {

// An answer that goes quiet this long fails, as on the sim. Closing a
// request handle ends a read that waits on the real system; under Wine it
// does not, and this bound ends the read (set on the request: Wine takes
// it from there only).
constexpr DWORD kReceiveTimeoutMs = 30000;

// Reload, no cache write, keep the connection, pragma no-cache.
constexpr DWORD kRequestFlags = INTERNET_FLAG_RELOAD | INTERNET_FLAG_NO_CACHE_WRITE |
                                INTERNET_FLAG_KEEP_CONNECTION | INTERNET_FLAG_PRAGMA_NOCACHE;

std::string LastError(const std::string& what) {
  const DWORD code = GetLastError();
  return what + " (error " + std::to_string(code) + ")";
}

// Closes a handle once, whichever of the reader and an abort comes first.
class SharedHandle {
 public:
  explicit SharedHandle(HINTERNET handle) : handle_(handle) {}
  ~SharedHandle() { Close(); }
  void Close() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (handle_ != nullptr) InternetCloseHandle(handle_);
    handle_ = nullptr;
  }
  HINTERNET get() const { return handle_; }

 private:
  std::mutex mutex_;
  HINTERNET handle_;
};

class Win32HttpResponse : public HttpResponse {
 public:
  // `connection` may be null (an address opened whole).
  Win32HttpResponse(HINTERNET connection, HINTERNET request)
      : connection_(connection), request_(request) {}
  ~Win32HttpResponse() override {
    request_.Close();
    if (connection_ != nullptr) InternetCloseHandle(connection_);
  }

  std::optional<int> StatusCode() override {
    char text[32] = "";
    DWORD size = sizeof text;
    if (!HttpQueryInfoA(request_.get(), HTTP_QUERY_STATUS_CODE, text, &size, nullptr))
      return std::nullopt;
    return std::atoi(text);
  }
  std::optional<uint64_t> ContentLength() override {
    char text[32] = "";
    DWORD size = sizeof text;
    if (!HttpQueryInfoA(request_.get(), HTTP_QUERY_CONTENT_LENGTH, text, &size, nullptr))
      return std::nullopt;
    char* end = nullptr;
    const unsigned long long value = std::strtoull(text, &end, 10);
    if (end == text || *end != '\0') return std::nullopt;
    return value;
  }
  int64_t Read(char* buffer, size_t size) override {
    if (aborted_.load()) return kHttpReadFailed;
    DWORD got = 0;
    const DWORD want = size > 0x10000000 ? 0x10000000 : DWORD(size);
    // A blocking read: it returns nothing only at the body's end.
    if (!InternetReadFile(request_.get(), buffer, want, &got) || aborted_.load())
      return kHttpReadFailed;
    return got;
  }
  void Abort() override {
    aborted_.store(true);
    // Ends a read waiting on the handle (on the real system; under Wine
    // the read waits out the receive time-out).
    request_.Close();
  }

 private:
  HINTERNET connection_;
  SharedHandle request_;
  std::atomic<bool> aborted_{false};
};

class Win32HttpSession : public HttpSession {
 public:
  explicit Win32HttpSession(HINTERNET session) : session_(session) {}
  ~Win32HttpSession() override { InternetCloseHandle(session_); }

  std::unique_ptr<HttpResponse> Get(const HttpTarget& target, const std::string& accept,
                                    std::string* error) override {
    HINTERNET connection = InternetConnectA(session_, target.host.c_str(), target.port, nullptr,
                                            nullptr, INTERNET_SERVICE_HTTP, 0, 0);
    if (connection == nullptr) {
      *error = LastError("cannot connect to " + target.host);
      return nullptr;
    }
    const char* types[] = {accept.c_str(), nullptr};
    HINTERNET request =
        HttpOpenRequestA(connection, nullptr, target.object.c_str(), nullptr, nullptr, types,
                         kRequestFlags | (target.secure ? INTERNET_FLAG_SECURE : 0), 0);
    if (request == nullptr) {
      *error = LastError("cannot open the request");
      InternetCloseHandle(connection);
      return nullptr;
    }
    DWORD timeout = kReceiveTimeoutMs;
    InternetSetOptionA(request, INTERNET_OPTION_RECEIVE_TIMEOUT, &timeout, sizeof timeout);
    auto response = std::make_unique<Win32HttpResponse>(connection, request);
    if (!HttpSendRequestA(request, nullptr, 0, nullptr, 0)) {
      *error = LastError("the request could not be sent");
      return nullptr;
    }
    return response;
  }

  std::unique_ptr<HttpResponse> OpenUrl(const std::string& url, std::string* error) override {
    HINTERNET request = InternetOpenUrlA(session_, url.c_str(), nullptr, 0, 0, 0);
    if (request != nullptr) {
      DWORD timeout = kReceiveTimeoutMs;
      InternetSetOptionA(request, INTERNET_OPTION_RECEIVE_TIMEOUT, &timeout, sizeof timeout);
    }
    if (request == nullptr) {
      *error = LastError("cannot open " + url);
      return nullptr;
    }
    return std::make_unique<Win32HttpResponse>(nullptr, request);
  }

 private:
  HINTERNET session_;
};

}  // namespace

std::unique_ptr<HttpSession> Win32Http::OpenSession(const std::string& userAgent,
                                                    std::string* error) {
  HINTERNET session =
      InternetOpenA(userAgent.c_str(), INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, 0);
  if (session == nullptr) {
    *error = LastError("cannot open an Internet session");
    return nullptr;
  }
  return std::make_unique<Win32HttpSession>(session);
}

std::string Win32Http::ApplicationName() const {
  char path[MAX_PATH] = "";
  const DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
  std::string name(path, length < MAX_PATH ? length : 0);
  const size_t slash = name.find_last_of("\\/");
  if (slash != std::string::npos) name.erase(0, slash + 1);
  const size_t dot = name.rfind('.');
  if (dot != std::string::npos) name.erase(dot);
  return name;
}

uint32_t Win32Http::TickCount() const {
  return GetTickCount();
}

}  // namespace platform::win32
