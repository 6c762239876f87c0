// The body of the extraction worker: create the cabinet reader, check the
// cabinet, copy the whole set into the destination folder.
#pragma once

#include <exception>
#include <string>

#include "archive/compress_media.h"
#include "archive/compress_services.h"
#include "archive/extract_progress.h"
#include "archive/extract_uninstall.h"

namespace archive {

// Extraction status, read once the worker has ended.
enum CompressStatus : int {
  kCompressRunning = -1,  // no failure so far
  kCompressNoReader = 1,
  kCompressCannotOpen = 2,
  kCompressNotCabinet = 3,
  kCompressCopyFailed = 4,
  kCompressCannotDestroy = 5,
};

struct WorkerResult {
  int status = kCompressRunning;
  int filesDone = 0;
  int fileTotal = -1;   // the run's progress range afterwards (see ExtractTarget)
  std::string problem;  // what stopped the copy, when known
  // What a prompt's answer threw (ending the process); the caller rethrows it.
  std::exception_ptr failure;
};

// Runs on the worker thread, with a file table of its own. `fileTotal` is
// the run's progress range so far (-1: unset).
WorkerResult RunExtraction(const CompressServices& services, const CompressMedia& media,
                           ExtractProgress* progress, UninstallRecorder* engine, int fileTotal);

}  // namespace archive
