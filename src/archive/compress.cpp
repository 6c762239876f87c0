#include "archive/compress.h"

#include <atomic>
#include <thread>

#include "archive/extract_prompts.h"

namespace archive {

CCompress::CCompress(CompressServices services, CompressMedia media)
    : services_(std::move(services)), media_(std::move(media)) {}

void CCompress::Log(const char* checkpoint) const {
  if (services_.logEvent) services_.logEvent(checkpoint);
}

WorkerResult CCompress::RunOnWorker() {
  WorkerResult result;
  result.fileTotal = fileTotal_;
  std::atomic<bool> done{false};
  services_.ui.WorkerStarted();
  std::thread worker;
  try {
    worker = std::thread([&, fileTotal = fileTotal_] {
      try {
        result = RunExtraction(services_, media_, progress_, engine_, fileTotal);
      } catch (...) {
        result.status = kCompressCopyFailed;
        result.failure = std::current_exception();
      }
      done.store(true);
      services_.ui.WorkerEnded();
    });
  } catch (...) {
    services_.ui.WorkerEnded();
    throw;
  }
  if (!fromWorker_) {
    // The worker sends its progress to the page on this thread, so this
    // thread keeps dispatching until the worker is gone, even when a quit
    // arrives meanwhile (the quit stays queued for the outer loop).
    while (!done.load()) {
      if (!services_.ui.PumpUntil([&] { return done.load(); })) std::this_thread::yield();
    }
  }
  worker.join();
  return result;
}

int CCompress::UnCompress() {
  Log("UnCompress");
  status_ = kCompressRunning;
  filesDone_ = 0;
  WorkerResult result = RunOnWorker();
  status_ = result.status;
  filesDone_ = result.filesDone;
  fileTotal_ = result.fileTotal;
  problem_ = result.problem;
  if (result.failure) std::rethrow_exception(result.failure);

  Log("UnCompress2");
  if (status_ != kCompressRunning) {
    Log("UnCompress6");
    return 0;
  }
  Log("UnCompress3");
  if (media_.IsSplitBuild()) {
    // The installation goes on from disk one.
    const std::string cabinetPath = media_.CabinetPath();
    for (;;) {
      Log("UnCompress3");
      if (services_.files.Exists(cabinetPath)) {
        Log("UnCompress4");
        break;
      }
      if (!AskForFirstDisk(services_, cabinetPath)) {
        problem_ = "disk one was not in the drive and nobody was there to insert it";
        return 0;
      }
    }
  }
  Log("UnCompress5");
  return 1;
}

}  // namespace archive
