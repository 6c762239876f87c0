#include "engine/uninstall_log.h"

#include <fstream>

#include "engine/folder_path.h"

namespace engine {

void UninstallLog::LogUninstall(const std::string& kind, const std::string& value) {
  const std::string line = kind + "=" + value + "\r\n";
  std::lock_guard<std::mutex> lock(mutex_);
  const std::string native = files_.NativePath(path_);
  std::ofstream out(native, std::ios::binary | std::ios::app);
  // The folder is looked for only when the log cannot be opened: every
  // installed file writes a line.
  const size_t slash = path_.rfind('\\');
  if (!out && slash != std::string::npos && !files_.IsDirectory(path_.substr(0, slash))) {
    CreateFolderPath(files_, path_.substr(0, slash));
    out.clear();
    out.open(files_.NativePath(path_), std::ios::binary | std::ios::app);
  }
  if (out) out.write(line.data(), static_cast<std::streamsize>(line.size()));
  if (!out) Log(log_, "uninstall log: cannot append to " + path_);
  Log(watcher_, kind + "=" + value);
}

void UninstallLog::Reset() {
  std::lock_guard<std::mutex> lock(mutex_);
  if (files_.Exists(path_)) files_.RemoveFile(path_);
}

}  // namespace engine
