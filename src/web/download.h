// Downloads: one file from an address to a local path on a worker thread,
// with the percentage, time left and rate reported about once a second.
// A transfer that does not end with the whole body leaves nothing at the
// target: it is written beside it and put in place only when complete.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "platform/platform.h"
#include "web/active_transfer.h"

namespace web {

struct DownloadHooks {
  // The user confirmed cancelling; read after every step of the transfer.
  std::function<bool()> cancelRequested;
  // "%i,%s,%s": percentage, progress text, rate text. From the worker.
  std::function<void(const std::string& fields)> report;
  // A message box with OK, for the refused status. From the worker.
  std::function<void(const std::string& text)> showMessage;
  std::function<void(const std::string& line)> log;
  // Where a cancel finds the transfer to stop; may be null.
  ActiveTransfer* active = nullptr;
};

enum class DownloadResult { kDone, kCancelled, kFailed };

struct DownloadOutcome {
  DownloadResult result = DownloadResult::kFailed;
  std::string why;  // for the log
};

// "Failed to retrieve a HTTP 200 status, ..." with the status code.
std::string RefusedStatusMessage(int status);

// The suffix of a transfer's file while it is written.
inline constexpr const char* kPartialSuffix = ".qnpart";

// One transfer; the worker creates one for each download.
class CDownload {
 public:
  CDownload(platform::Platform& platform, const DownloadHooks& hooks);
  virtual ~CDownload() = default;

  // The whole transfer of `url` into `target`, on the calling thread.
  DownloadOutcome Run(const std::string& url, const std::string& target);

  const std::string& rateText() const { return rateText_; }
  const std::string& progressText() const { return progressText_; }

  // Reads are this large: with 1 KiB reads a local download reached 0.38
  // of curl's throughput, with these 1.46 (bench/web_bench.sh).
  static constexpr size_t kReadSize = 64 * 1024;

 private:
  DownloadOutcome Transfer(const std::string& url, const std::string& partial);
  bool Cancelled() const { return hooks_.cancelRequested && hooks_.cancelRequested(); }
  void Log(const std::string& line) const;
  void ReportProgress(uint64_t done, std::optional<uint64_t> length);
  bool PutInPlace(const std::string& partial, const std::string& target);

  platform::Platform& platform_;
  const DownloadHooks& hooks_;
  std::string rateText_;
  std::string progressText_;
  uint32_t startTick_ = 0;
  uint32_t lastTick_ = 0;
  uint64_t doneAtLastReport_ = 0;
  int lastPercentage_ = 0;
};

// Runs a CDownload on a worker thread and returns when the worker has
// ended. On the user-interface thread (`pumpMessages`) the wait dispatches
// its messages; a worker waits without.
DownloadOutcome Download(platform::Platform& platform, const std::string& url,
                         const std::string& target, const DownloadHooks& hooks, bool pumpMessages);

}  // namespace web
