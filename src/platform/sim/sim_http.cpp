/*
 * Speaks HTTP for the sim over channels a Connector opens: by default the host is looked up in the
 * machine's host table and connected by OpenHttpChannel, while tests pass their own Connector. Get
 * sends the formatted request whole, then reads the status line and headers before returning the
 * response, whose body Read then streams. OpenUrl first parses a full address into an HttpTarget.
 */
#include "platform/sim/sim_http.h"

#include <atomic>
#include <chrono>
#include <cstdio>

#include "platform/windows_text.h"

namespace platform::sim {

namespace {

class SimHttpResponse : public HttpResponse {
 public:
  // reader_ is bound to *channel_, which works only because channel_ is declared before reader_
  // and so is built first.
  explicit SimHttpResponse(std::unique_ptr<HttpChannel> channel)
      : channel_(std::move(channel)), reader_(*channel_) {}

  bool ReadHead(std::string* why) { return reader_.ReadHead(why); }

  std::optional<int> StatusCode() override { return reader_.status(); }
  std::optional<uint64_t> ContentLength() override { return reader_.contentLength(); }
  // Abort may come from another thread while ReadBody blocks; checking the flag after the read too
  // turns whatever an aborted read returned into kHttpReadFailed, as it does any negative count.
  int64_t Read(char* buffer, size_t size) override {
    if (aborted_.load()) return kHttpReadFailed;
    const int64_t got = reader_.ReadBody(buffer, size);
    if (aborted_.load()) return kHttpReadFailed;
    return got < 0 ? kHttpReadFailed : got;
  }
  void Abort() override {
    // The flag is set before the channel is aborted, so a read woken by the abort already sees it.
    aborted_.store(true);
    channel_->Abort();
  }

 private:
  std::unique_ptr<HttpChannel> channel_;
  HttpResponseReader reader_;
  std::atomic<bool> aborted_{false};
};

class SimHttpSession : public HttpSession {
 public:
  SimHttpSession(const SimHttp::Connector& connector, std::string userAgent)
      : connector_(connector), userAgent_(std::move(userAgent)) {}

  std::unique_ptr<HttpResponse> Get(const HttpTarget& target, const std::string& accept,
                                    std::string* error) override {
    std::unique_ptr<HttpChannel> channel = connector_(target, error);
    if (!channel) return nullptr;
    if (!channel->SendAll(FormatGetRequest(target, userAgent_, accept))) {
      *error = "the request could not be sent";
      return nullptr;
    }
    auto response = std::make_unique<SimHttpResponse>(std::move(channel));
    std::string why;
    if (!response->ReadHead(&why)) {
      *error = "no valid answer: " + why;
      return nullptr;
    }
    return response;
  }

  std::unique_ptr<HttpResponse> OpenUrl(const std::string& url, std::string* error) override {
    HttpTarget target;
    if (!ParseWholeUrl(url, &target)) {
      *error = "not an address this system opens: " + url;
      return nullptr;
    }
    return Get(target, "*/*", error);
  }

 private:
  // This refers to the SimHttp's connector, so a session must not outlive the SimHttp that opened
  // it.
  const SimHttp::Connector& connector_;
  std::string userAgent_;
};

}  // namespace

std::string FormatGetRequest(const HttpTarget& target, const std::string& userAgent,
                             const std::string& accept) {
  std::string object = "/";
  // The object is stored without its leading slash. Bytes a request line cannot carry become %XX,
  // so an object "a b" is sent as "/a%20b". escaped holds the percent sign, two hex digits and the
  // terminator.
  for (unsigned char c : target.object) {
    if (c <= 0x20 || c >= 0x7F) {
      char escaped[4];
      std::snprintf(escaped, sizeof escaped, "%%%02X", c);
      object += escaped;
    } else {
      object += char(c);
    }
  }
  // Header values cannot carry line ends.
  auto field = [](const std::string& text) {
    std::string clean;
    for (char c : text)
      if (c != '\r' && c != '\n') clean += c;
    return clean;
  };
  // The port is written only when it is not the scheme's default. Secure with 443 sends "Host:
  // name", and secure with 8443 sends "Host: name:8443".
  const uint16_t defaultPort = target.secure ? 443 : 80;
  std::string host = field(target.host);
  if (target.port != defaultPort) host += ":" + std::to_string(target.port);
  return "GET " + object + " HTTP/1.1\r\nHost: " + host + "\r\nUser-Agent: " + field(userAgent) +
         "\r\nAccept: " + field(accept) +
         "\r\nPragma: no-cache\r\nCache-Control: no-cache\r\nConnection: Keep-Alive\r\n\r\n";
}

bool ParseWholeUrl(const std::string& url, HttpTarget* target) {
  std::string rest;
  if (StartsWithNoCase(url, "http://")) {
    rest = url.substr(7);
    target->secure = false;
    target->port = 80;
  } else if (StartsWithNoCase(url, "https://")) {
    rest = url.substr(8);
    target->secure = true;
    target->port = 443;
  } else {
    return false;
  }
  const size_t end = rest.find_first_of("/?#");
  std::string authority = rest.substr(0, end);
  std::string object = end == std::string::npos ? std::string() : rest.substr(end);
  if (!object.empty() && object[0] == '/') object.erase(0, 1);
  const size_t fragment = object.find('#');
  if (fragment != std::string::npos) object.erase(fragment);
  const size_t at = authority.rfind('@');
  if (at != std::string::npos) authority.erase(0, at + 1);
  const size_t colon = authority.rfind(':');
  if (colon != std::string::npos) {
    const std::string digits = authority.substr(colon + 1);
    // Allowing at most five digits keeps stoul from overflowing. After that, 0 and anything over
    // 65535 are refused, as is an empty port such as "h:".
    if (digits.empty() || digits.size() > 5 ||
        digits.find_first_not_of("0123456789") != std::string::npos)
      return false;
    const unsigned long port = std::stoul(digits);
    if (port == 0 || port > 65535) return false;
    target->port = uint16_t(port);
    authority.erase(colon);
  }
  if (authority.empty()) return false;
  target->host = authority;
  target->object = object;
  return true;
}

SimHttp::SimHttp(std::map<std::string, NetworkEndpoint> hosts, std::string trustedRoots)
    : hosts_(std::move(hosts)), trustedRoots_(std::move(trustedRoots)) {
  connector_ = [this](const HttpTarget& target, std::string* error) {
    return ConnectByName(target, error);
  };
}

SimHttp::SimHttp(Connector connector) : connector_(std::move(connector)) {}

std::unique_ptr<HttpChannel> SimHttp::ConnectByName(const HttpTarget& target,
                                                    std::string* error) const {
  // "name:port" is tried before the bare name, both lowercased: host "Files.Example" on 8080 looks
  // up "files.example:8080", then "files.example". An empty name fails even if the table has such
  // a key, and the error quotes the host as given.
  const std::string name = LowerName(target.host);
  auto found = hosts_.find(name + ":" + std::to_string(target.port));
  if (found == hosts_.end()) found = hosts_.find(name);
  if (name.empty() || found == hosts_.end()) {
    *error = "the server name cannot be resolved: '" + target.host + "'";
    return nullptr;
  }
  return OpenHttpChannel(found->second, target.host, target.secure, trustedRoots_, error);
}

std::unique_ptr<HttpSession> SimHttp::OpenSession(const std::string& userAgent, std::string*) {
  return std::make_unique<SimHttpSession>(connector_, userAgent);
}

uint32_t SimHttp::TickCount() const {
  using namespace std::chrono;
  // These are milliseconds of the steady clock cut to 32 bits, so the count wraps about every 49.7
  // days, as GetTickCount does.
  return uint32_t(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

}  // namespace platform::sim
