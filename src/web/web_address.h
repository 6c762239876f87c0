// A download address taken apart: host, port, secure or not, and the
// object the request asks for.
#pragma once

#include <string>

#include "platform/http.h"

namespace web {

// Every "http://" is removed; the host is the text before the first "/",
// the object the text after it (without a "/" the host is empty and the
// object the whole text); the port is 80. An address that begins with
// "https://" is secure on port 443 instead, and a host ending in ":PORT"
// goes to that port.
platform::HttpTarget SplitAddress(const std::string& address);

// The text after the address's last "/": the name a download is saved
// under.
std::string AddressFileName(const std::string& address);

}  // namespace web
