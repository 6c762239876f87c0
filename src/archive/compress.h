// CCompress: unpacks the payload cabinet "file1.cab", and the cabinets it
// continues in, into a folder on a worker thread, while the calling thread
// keeps its windows alive and the page's progress bar counts the files.
#pragma once

#include <string>

#include "archive/compress_media.h"
#include "archive/compress_services.h"
#include "archive/compress_worker.h"
#include "archive/extract_progress.h"
#include "archive/extract_uninstall.h"

namespace archive {

class CCompress {
 public:
  CCompress(CompressServices services, CompressMedia media);
  virtual ~CCompress() = default;
  CCompress(const CCompress&) = delete;
  CCompress& operator=(const CCompress&) = delete;

  // The page whose progress bar shows the extraction; none shows nothing.
  void SetProgressWindow(ExtractProgress* window) { progress_ = window; }
  // The engine that records the files of a split build for removal.
  void SetEngine(UninstallRecorder* engine) { engine_ = engine; }
  // The install engine calls from its own worker while the user-interface
  // thread is already pumping; only the user-interface thread pumps here.
  void SetCalledFromWorker(bool fromWorker) { fromWorker_ = fromWorker; }

  // Runs one extraction; 1 on success, 0 on failure (see Status()). A
  // refused disk prompt ends the process.
  int UnCompress();

  int Status() const { return status_; }
  int FilesDone() const { return filesDone_; }
  // What stopped the last extraction, when known (a refused name, a file
  // that could not be created, the reader's error).
  const std::string& Problem() const { return problem_; }
  // The progress range: the file count the first extraction of this object
  // found, kept by later ones so the bar keeps one scale; -1 until then.
  int FileTotal() const { return fileTotal_; }

 private:
  void Log(const char* checkpoint) const;
  WorkerResult RunOnWorker();

  CompressServices services_;
  CompressMedia media_;
  ExtractProgress* progress_ = nullptr;
  UninstallRecorder* engine_ = nullptr;
  bool fromWorker_ = false;
  int status_ = kCompressRunning;
  int filesDone_ = 0;
  int fileTotal_ = -1;
  std::string problem_;
};

}  // namespace archive
