/*
 * Downloads one address into a local file on a worker thread. Download starts the worker, which
 * runs CDownload::Run; Transfer writes the body to the target plus kPartialSuffix, PutInPlace then
 * replaces the target, and any other outcome removes the partial file. Transfer checks the cancel
 * hook between steps and reports after each read, and ActiveTransfer lets the user-interface
 * thread break a waiting read.
 */
#include "web/download.h"

#include <fstream>
#include <memory>
#include <thread>
#include <vector>

#include "web/transfer_text.h"
#include "web/web_address.h"

namespace web {

namespace {

constexpr uint32_t kReportIntervalMs = 1000;
// An answer that asks for credentials is read to its end in pieces this
// large, so the connection stays usable.
constexpr size_t kDiscardPiece = 50;

DownloadOutcome Outcome(DownloadResult result, std::string why = {}) {
  return DownloadOutcome{result, std::move(why)};
}

}  // namespace

std::string RefusedStatusMessage(int status) {
  return "Failed to retrieve a HTTP 200 status, Status Code:" + std::to_string(status) +
         "\r\nTry later or download using your browser and add this file to Quillon Folder.";
}

CDownload::CDownload(platform::Platform& platform, const DownloadHooks& hooks)
    : platform_(platform), hooks_(hooks) {}

void CDownload::Log(const std::string& line) const {
  if (hooks_.log) hooks_.log(line);
}

void CDownload::ReportProgress(uint64_t done, std::optional<uint64_t> length) {
  const uint32_t now = platform_.http.TickCount();
  if (length && *length > 0) {
    // E.g. 250,000 of 1,000,000 bytes gives 25; without a known length the last percentage, 0 at
    // the start, is reported.
    const uint64_t percentage = done >= *length ? 100 : done * 100 / *length;
    lastPercentage_ = static_cast<int>(percentage);
  }
  // Unsigned subtraction keeps the interval right across a tick-count wrap; a report goes out only
  // after more than 1000 ms.
  const uint32_t sinceLast = now - lastTick_;
  if (sinceLast <= kReportIntervalMs) return;
  // Bytes per millisecond since the last report: 65,536 bytes in 1,500 ms is about 43.7, shown as
  // "44 KB/Sec".
  const double rate = double(done - doneAtLastReport_) / double(sinceLast);
  rateText_ = FormatRate(rate);
  lastTick_ = now;
  doneAtLastReport_ = done;
  if (done != 0) {
    std::optional<uint64_t> secondsLeft;
    if (length && *length >= done) {
      // Time left extrapolates the average so far: 250,000 of 1,000,000 bytes after 5,000 ms is
      // 0.02 ms a byte, so the 750,000 left take 15 seconds.
      const double msPerByte = double(uint32_t(now - startTick_)) / double(done);
      secondsLeft = static_cast<uint64_t>(double(*length - done) * msPerByte / 1000);
    }
    progressText_ =
        FormatProgress(secondsLeft, done, length && *length > 0 ? length : std::nullopt);
  }
  if (hooks_.report)
    hooks_.report(std::to_string(lastPercentage_) + "," + progressText_ + "," + rateText_);
}

DownloadOutcome CDownload::Run(const std::string& url, const std::string& target) {
  if (Cancelled()) return Outcome(DownloadResult::kCancelled, "cancelled before it started");
  const std::string partial = target + kPartialSuffix;
  DownloadOutcome outcome = Transfer(url, partial);
  if (outcome.result == DownloadResult::kDone && !PutInPlace(partial, target))
    outcome = Outcome(DownloadResult::kFailed, "cannot put the file in place: " + target);
  // The partial file goes on a cancel, a failed transfer and a failed put-in-place alike.
  if (outcome.result != DownloadResult::kDone) platform_.files.RemoveFile(partial);
  Log("download " + url + ": " +
      (outcome.result == DownloadResult::kDone        ? std::string("done")
       : outcome.result == DownloadResult::kCancelled ? "cancelled"
                                                      : "failed, " + outcome.why));
  return outcome;
}

bool CDownload::PutInPlace(const std::string& partial, const std::string& target) {
  platform::Files& files = platform_.files;
  const uint32_t attributes = files.GetAttributes(target);
  if (attributes != platform::kInvalidAttributes) {
    // A directory at the target is never replaced; a read-only file is made normal first so its
    // removal can succeed.
    if (attributes & platform::kAttrDirectory) return false;
    // The download replaces what is there, as a copy would.
    if (attributes & platform::kAttrReadOnly) files.SetAttributes(target, platform::kAttrNormal);
    if (!files.RemoveFile(target)) return false;
  }
  return files.Move(partial, target);
}

DownloadOutcome CDownload::Transfer(const std::string& url, const std::string& partial) {
  const platform::HttpTarget target = SplitAddress(url);
  std::ofstream file(platform_.files.NativePath(partial),
                     std::ios::binary | std::ios::trunc | std::ios::out);
  if (!file) return Outcome(DownloadResult::kFailed, "cannot create " + partial);

  std::string why;
  std::unique_ptr<platform::HttpSession> session =
      platform_.http.OpenSession(platform_.http.ApplicationName(), &why);
  if (!session) return Outcome(DownloadResult::kFailed, why);
  if (Cancelled()) return Outcome(DownloadResult::kCancelled);
  std::unique_ptr<platform::HttpResponse> response = session->Get(target, "*/*", &why);
  if (!response) return Outcome(DownloadResult::kFailed, why);
  // From here a cancel breaks a read that waits; the answer is let go
  // before it is closed.
  struct Attachment {
    ActiveTransfer* active;
    // Locals are destroyed in reverse order, so this runs before the response and session go, on
    // every return below.
    ~Attachment() {
      if (active) active->Detach();
    }
  } attachment{hooks_.active};
  if (hooks_.active) hooks_.active->Attach(response.get());
  if (Cancelled()) return Outcome(DownloadResult::kCancelled);

  const std::optional<int> status = response->StatusCode();
  if (!status) return Outcome(DownloadResult::kFailed, "no status code");
  if (*status == 401 || *status == 407) {
    // Credentials are asked for: none are sent, the body is read away and
    // the file is refused rather than saved empty.
    char piece[kDiscardPiece];
    while (response->Read(piece, sizeof piece) > 0) {
    }
  }
  // After the 401 or 407 body is read away those statuses fail here too, as does any status but
  // 200 and 206.
  if (*status != 200 && *status != 206) {
    if (hooks_.showMessage) hooks_.showMessage(RefusedStatusMessage(*status));
    return Outcome(DownloadResult::kFailed, "status " + std::to_string(*status));
  }

  const std::optional<uint64_t> length = response->ContentLength();
  startTick_ = lastTick_ = platform_.http.TickCount();
  doneAtLastReport_ = 0;
  lastPercentage_ = 0;
  uint64_t done = 0;
  std::vector<char> buffer(kReadSize);
  for (;;) {
    const int64_t got = response->Read(buffer.data(), buffer.size());
    // A failed read while the cancel hook answers true is reported as a cancel, not as a broken
    // connection.
    if (got < 0) {
      if (Cancelled()) return Outcome(DownloadResult::kCancelled);
      return Outcome(DownloadResult::kFailed,
                     "the connection broke after " + std::to_string(done) + " bytes");
    }
    const bool cancelled = Cancelled();
    // Bytes read after a cancel are not written, yet are counted and reported before the transfer
    // stops.
    if (got > 0 && !cancelled) {
      file.write(buffer.data(), got);
      if (!file) return Outcome(DownloadResult::kFailed, "cannot write " + partial);
    }
    done += uint64_t(got);
    ReportProgress(done, length);
    if (cancelled) return Outcome(DownloadResult::kCancelled);
    if (got == 0) break;
  }
  // A body that differs from the announced length fails, so a connection cut short leaves the
  // target untouched.
  if (length && done != *length)
    return Outcome(DownloadResult::kFailed, "the body has " + std::to_string(done) + " of the " +
                                                std::to_string(*length) + " bytes announced");
  // Closing flushes the stream, so a write that fails only then is still caught.
  file.close();
  if (!file) return Outcome(DownloadResult::kFailed, "cannot write " + partial);
  return Outcome(DownloadResult::kDone);
}

DownloadOutcome Download(platform::Platform& platform, const std::string& url,
                         const std::string& target, const DownloadHooks& hooks, bool pumpMessages) {
  // Begin runs before the worker starts, so a StopAndWait from here on waits for it rather than
  // returning at once.
  if (hooks.active) hooks.active->Begin();
  DownloadOutcome outcome;
  std::atomic<bool> done{false};
  if (pumpMessages) platform.ui.WorkerStarted();
  // The CDownload goes out of scope before done and End, so the transfer's handles are closed and
  // the partial file is gone when StopAndWait returns.
  std::thread worker([&] {
    {
      CDownload download(platform, hooks);
      outcome = download.Run(url, target);
    }
    done.store(true);
    if (hooks.active) hooks.active->End();
    if (pumpMessages) platform.ui.WorkerEnded();
  });
  if (pumpMessages) {
    // When PumpUntil returns false before the worker is done, the thread yields and pumps again.
    while (!done.load())
      if (!platform.ui.PumpUntil([&] { return done.load(); })) std::this_thread::yield();
  }
  // The join lets the worker finish before outcome and the captured references go out of scope.
  worker.join();
  return outcome;
}

}  // namespace web
