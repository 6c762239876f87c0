// The sim's web: real HTTP over TCP (and TLS) to the hosts machine.ini
// names, each of them a port on this host. A name the machine does not know
// cannot be reached, as on a machine without a network.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/http.h"
#include "platform/sim/http_channel.h"
#include "platform/sim/machine_config.h"

namespace platform::sim {

class SimHttp : public Http {
 public:
  // Opens the connection of a request; tests and the fuzzer put their own
  // in place of the network.
  using Connector =
      std::function<std::unique_ptr<HttpChannel>(const HttpTarget& target, std::string* error)>;

  SimHttp(std::map<std::string, NetworkEndpoint> hosts, std::string trustedRoots);
  explicit SimHttp(Connector connector);

  std::unique_ptr<HttpSession> OpenSession(const std::string& userAgent,
                                           std::string* error) override;
  std::string ApplicationName() const override { return "setup"; }
  uint32_t TickCount() const override;

 private:
  std::unique_ptr<HttpChannel> ConnectByName(const HttpTarget& target, std::string* error) const;

  std::map<std::string, NetworkEndpoint> hosts_;
  std::string trustedRoots_;
  Connector connector_;
};

// The request text a GET sends: the object with the bytes a request line
// cannot carry escaped, the host, agent and accepted type, caches off.
std::string FormatGetRequest(const HttpTarget& target, const std::string& userAgent,
                             const std::string& accept);

// Splits a whole address ("http://host:port/path") as the system's URL
// opener does; false for another scheme or without a host.
bool ParseWholeUrl(const std::string& url, HttpTarget* target);

}  // namespace platform::sim
