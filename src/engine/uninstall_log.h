// The uninstall log: one "kind=value" line per change the installation
// makes, appended as each change happens, for the maintenance program.
#pragma once

#include <cstdio>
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
  ~UninstallLog() override;
  UninstallLog(const UninstallLog&) = delete;
  UninstallLog& operator=(const UninstallLog&) = delete;

  // Appends "kind=value\r\n" with nothing escaped; safe from any thread.
  // The file stays open between lines and each line is flushed, so a
  // reader sees every line written; the next line after Close reopens it.
  void LogUninstall(const std::string& kind, const std::string& value) override;

  // Told of each line written, as "kind=value": the run log lists every
  // change the installation made.
  void SetWatcher(Logger watcher) { watcher_ = std::move(watcher); }

  // Removes an earlier installation's log so this run starts a fresh one.
  void Reset();
  // Lets go of the file, which the system will not delete while it is open.
  void Close();

  const std::string& path() const { return path_; }

 private:
  platform::Files& files_;
  std::string path_;
  Logger log_;
  Logger watcher_;
  std::mutex mutex_;
  std::FILE* out_ = nullptr;
};

}  // namespace engine
