// web_probe: the web layer over WinINet, one operation per run.
//   web_probe text URL                 prints FetchWebText's result
//   web_probe probe URL                prints ProbeUrl's reply
//   web_probe cancel URL TARGET        downloads until part of the body is
//                                      in, then cancels as the user would
//                                      and prints what is left
#include <windows.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include "platform/win32/win32_platform.h"
#include "web/download.h"
#include "web/web_text.h"

namespace {

// Starts a download on a worker thread and cancels it once the partial file has grown. It prints
// whether the partial and target files exist before and after, and whether the stop finished
// within five seconds.
int Cancel(platform::Platform& platform, const std::string& url, const std::string& target) {
  web::ActiveTransfer transfer;
  std::atomic<bool> cancel{false};
  web::DownloadHooks hooks;
  // The hook reads cancel on the worker thread while this thread sets it, hence the atomic.
  hooks.cancelRequested = [&] { return cancel.load(); };
  hooks.active = &transfer;
  web::DownloadOutcome outcome;
  std::thread worker([&] { outcome = web::Download(platform, url, target, hooks, false); });
  // Wait until part of the body is in.
  const std::string partial = target + web::kPartialSuffix;
  // Waits at most 200 × 50 ms, about ten seconds, for the partial file to reach 16384 bytes. Only
  // the low size word is checked, and the probe goes on to cancel even if that size is never
  // reached.
  for (int i = 0; i < 200; ++i) {
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (GetFileAttributesExA(partial.c_str(), GetFileExInfoStandard, &data) &&
        data.nFileSizeLow >= 16384)
      break;
    Sleep(50);
  }
  std::printf("partial-before=%s\n", GetFileAttributesA(partial.c_str()) != INVALID_FILE_ATTRIBUTES
                                         ? "present"
                                         : "absent");
  // The clock covers only the cancel and StopAndWait, not the join, so stopped-within-5s measures
  // how quickly the transfer stops.
  const auto start = std::chrono::steady_clock::now();
  cancel.store(true);
  transfer.StopAndWait(platform.ui);
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                      std::chrono::steady_clock::now() - start)
                      .count();
  // The worker writes outcome, so outcome is read only after the join.
  worker.join();
  std::printf("result=%s\n", outcome.result == web::DownloadResult::kCancelled ? "cancelled"
                             : outcome.result == web::DownloadResult::kDone    ? "done"
                                                                               : "failed");
  std::printf("partial-after=%s\n", GetFileAttributesA(partial.c_str()) != INVALID_FILE_ATTRIBUTES
                                        ? "present"
                                        : "absent");
  std::printf("target=%s\n",
              GetFileAttributesA(target.c_str()) != INVALID_FILE_ATTRIBUTES ? "present" : "absent");
  std::printf("stopped-within-5s=%s\n", ms < 5000 ? "yes" : "no");
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  platform::win32::Win32Platform win32;
  platform::Platform& platform = win32.platform();
  // Each command needs its exact argument count; anything else prints the usage and returns 2.
  const std::string command = argc > 1 ? argv[1] : "";
  if (command == "text" && argc == 3) {
    std::printf("text=%s\n", web::FetchWebText(platform.http, argv[2]).c_str());
    return 0;
  }
  if (command == "probe" && argc == 3) {
    std::printf("reply=%s\n", web::ProbeUrl(platform, argv[2]).c_str());
    return 0;
  }
  if (command == "cancel" && argc == 4) return Cancel(platform, argv[2], argv[3]);
  std::fprintf(stderr, "usage: web_probe text|probe URL, web_probe cancel URL TARGET\n");
  return 2;
}
