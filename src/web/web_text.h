// Short texts from the web: the body of an address as a script variable's
// value, and the first bytes of an address for the web password check.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

#include "platform/platform.h"

namespace web {

// A web text longer than this is cut here, with a log line.
constexpr size_t kMaxWebText = 64 * 1024;

// The body of `url`, accepting "text/*"; empty on any failure, including a
// status other than 2xx and a body shorter than announced.
std::string FetchWebText(platform::Http& http, const std::string& url,
                         const std::function<void(const std::string&)>& log = {});

// The user agent of the probe.
inline constexpr const char* kProbeAgent = "Velmont";
inline constexpr const char* kProbeNoSession = "Can't contact web server, try later.";
inline constexpr const char* kProbeNoUrl = "Can't open URL, try later.";
// The probe reads at most this many bytes.
constexpr size_t kProbeReplySize = 10;

// Opens `url` whole and returns at most its first 10 bytes, up to the first
// zero byte. Runs on a worker thread while the user-interface thread
// dispatches its messages; the two failures show their message box there
// and give an empty reply.
std::string ProbeUrl(platform::Platform& platform, const std::string& url);

}  // namespace web
