// A connection the sim's web service talks HTTP over: plain TCP to a port
// of this host, or TLS on top of it.
#pragma once

#include <memory>
#include <string>

#include "platform/sim/http_response_reader.h"
#include "platform/sim/machine_config.h"

namespace platform::sim {

class HttpChannel : public ByteSource {
 public:
  // Sends every byte; false when the connection failed.
  virtual bool SendAll(const std::string& bytes) = 0;
  // From another thread: the next or a waiting Receive fails at once.
  virtual void Abort() = 0;
};

// Connects to `endpoint`; with `secure`, speaks TLS and checks that the
// certificate names `host` and leads to a root in `trustedRoots` (a PEM
// file; empty trusts the host's roots). Null with `error` set on failure.
std::unique_ptr<HttpChannel> OpenHttpChannel(const NetworkEndpoint& endpoint,
                                             const std::string& host, bool secure,
                                             const std::string& trustedRoots, std::string* error);

}  // namespace platform::sim
