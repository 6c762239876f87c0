/*
 * Splits a web address into the secure flag, host, port and object an HTTP request takes, and
 * gives the file name at its end.
 */
#include "web/web_address.h"

namespace web {

namespace {

const char kPlain[] = "http://";
const char kSecure[] = "https://";

}  // namespace

platform::HttpTarget SplitAddress(const std::string& address) {
  platform::HttpTarget target;
  std::string rest = address;
  if (rest.rfind(kSecure, 0) == 0) {
    rest.erase(0, sizeof kSecure - 1);
    target.secure = true;
    target.port = 443;
  }
  for (size_t at; (at = rest.find(kPlain)) != std::string::npos;) rest.erase(at, sizeof kPlain - 1);
  const size_t slash = rest.find('/');
  // Without a slash the whole rest becomes the object and the host stays as HttpTarget sets it.
  if (slash == std::string::npos) {
    target.object = rest;
    return target;
  }
  target.host = rest.substr(0, slash);
  target.object = rest.substr(slash + 1);
  // "host:8080": that port. Anything else after a colon stays in the name,
  // which then cannot be reached.
  const size_t colon = target.host.rfind(':');
  if (colon != std::string::npos) {
    const std::string digits = target.host.substr(colon + 1);
    if (!digits.empty() && digits.size() <= 5 &&
        digits.find_first_not_of("0123456789") == std::string::npos) {
      const unsigned long port = std::stoul(digits);
      if (port > 0 && port <= 65535) {
        target.port = static_cast<uint16_t>(port);
        target.host.erase(colon);
      }
    }
  }
  return target;
}

std::string AddressFileName(const std::string& address) {
  // E.g. "a/b.zip" gives "b.zip"; an address ending in a slash gives empty text.
  const size_t slash = address.rfind('/');
  return slash == std::string::npos ? address : address.substr(slash + 1);
}

}  // namespace web
