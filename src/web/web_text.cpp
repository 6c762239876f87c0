/*
 * Fetches short texts over HTTP through the platform's session and response objects. FetchWebText
 * opens a session under the application name, sends a GET for the address split by SplitAddress,
 * and reads the body in pieces, logging and giving an empty string on each failure. ProbeUrl opens
 * and reads on a separate thread while the calling thread keeps dispatching user-interface
 * messages, and shows any failure message only after the worker is joined. Each call opens and
 * releases its own session.
 */
#include "web/web_text.h"

#include <atomic>
#include <memory>
#include <thread>

#include "web/web_address.h"

namespace web {

namespace {

// Bounds only the stack buffer of one Read call; the total is bounded by kMaxWebText.
constexpr size_t kPiece = 1024;

}  // namespace

std::string FetchWebText(platform::Http& http, const std::string& url,
                         const std::function<void(const std::string&)>& log) {
  auto note = [&](const std::string& line) {
    if (log) log("web text " + url + ": " + line);
  };
  // Logs the reason and yields the empty string, so each failure path is a single return.
  auto fail = [&](const std::string& line) {
    note(line);
    return std::string();
  };
  std::string why;
  std::unique_ptr<platform::HttpSession> session = http.OpenSession(http.ApplicationName(), &why);
  if (!session) return fail(why);
  std::unique_ptr<platform::HttpResponse> response =
      session->Get(SplitAddress(url), "text/*", &why);
  if (!response) return fail(why);
  const std::optional<int> status = response->StatusCode();
  if (!status) return fail("no status code");
  // An error page is not the value asked for.
  if (*status < 200 || *status > 299) return fail("status " + std::to_string(*status));
  const std::optional<uint64_t> length = response->ContentLength();

  std::string text;
  char piece[kPiece];
  for (;;) {
    const int64_t got = response->Read(piece, sizeof piece);
    if (got < 0) return fail("the connection broke");
    if (got == 0) break;
    // With a 65536 limit, a 65537-byte body reaches 65536 after 64 full pieces; the next piece of
    // 1 byte makes 65537, over the limit, so 65536 - 65536 = 0 more bytes are appended. The early
    // return also skips the announced-length check below.
    if (text.size() + size_t(got) > kMaxWebText) {
      text.append(piece, kMaxWebText - text.size());
      note("cut at " + std::to_string(kMaxWebText) + " bytes");
      return text;
    }
    text.append(piece, size_t(got));
  }
  // Without a Content-Length any length is accepted; the inequality also fails a body longer than
  // announced.
  if (length && text.size() != *length) return fail("the body is shorter than announced");
  return text;
}

std::string ProbeUrl(platform::Platform& platform, const std::string& url) {
  std::string reply;
  const char* message = nullptr;
  std::atomic<bool> done{false};
  platform.ui.WorkerStarted();
  std::thread worker([&] {
    std::string why;
    std::unique_ptr<platform::HttpSession> session = platform.http.OpenSession(kProbeAgent, &why);
    std::unique_ptr<platform::HttpResponse> response;
    if (!session)
      message = kProbeNoSession;
    else if (!(response = session->OpenUrl(url, &why)))
      message = kProbeNoUrl;
    if (response) {
      char buffer[kProbeReplySize] = {};
      size_t filled = 0;
      while (filled < sizeof buffer) {
        const int64_t got = response->Read(buffer + filled, sizeof buffer - filled);
        if (got <= 0) break;
        filled += size_t(got);
      }
      size_t end = 0;
      while (end < filled && buffer[end] != '\0') ++end;
      reply.assign(buffer, end);
    }
    response.reset();
    session.reset();
    done.store(true);
    platform.ui.WorkerEnded();
  });
  while (!done.load())
    if (!platform.ui.PumpUntil([&] { return done.load(); })) std::this_thread::yield();
  worker.join();
  if (message != nullptr) platform.ui.ShowMessageBox(message, "", platform::kMbOk);
  return reply;
}

}  // namespace web
