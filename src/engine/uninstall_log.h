// The uninstall log: one "kind=value" line per change the installation
// makes, appended as each change happens, for the maintenance program.
#pragma once

#include <mutex>
#include <string>

#include "archive/extract_uninstall.h"
#include "engine/engine_log.h"
#include "platform/files.h"

namespace engine {

class UninstallLog : public archive::UninstallRecorder {
 public:
  // `path` is the log file; its folder is made on the first line when it is
  // missing, so the first records of a new product are not lost.
  UninstallLog(platform::Files& files, std::string path, Logger log = {})
      : files_(files), path_(std::move(path)), log_(std::move(log)) {}

  // Appends "kind=value\r\n" with nothing escaped; safe from any thread.
  void LogUninstall(const std::string& kind, const std::string& value) override;

  // Told of each line written, as "kind=value": the run log lists every
  // change the installation made.
  void SetWatcher(Logger watcher) { watcher_ = std::move(watcher); }

  // Removes an earlier installation's log so this run starts a fresh one.
  void Reset();

  const std::string& path() const { return path_; }

 private:
  platform::Files& files_;
  std::string path_;
  Logger log_;
  Logger watcher_;
  std::mutex mutex_;
};

}  // namespace engine
