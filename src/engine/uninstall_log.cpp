#include "engine/uninstall_log.h"

#include "engine/folder_path.h"

namespace engine {

UninstallLog::~UninstallLog() {
  Close();
}

void UninstallLog::LogUninstall(const std::string& kind, const std::string& value) {
  const std::string line = kind + "=" + value + "\r\n";
  std::lock_guard<std::mutex> lock(mutex_);
  if (out_ == nullptr) {
    out_ = std::fopen(files_.NativePath(path_).c_str(), "ab");
    // The folder is looked for only when the log cannot be opened.
    const size_t slash = path_.rfind('\\');
    if (out_ == nullptr && slash != std::string::npos &&
        !files_.IsDirectory(path_.substr(0, slash))) {
      CreateFolderPath(files_, path_.substr(0, slash));
      out_ = std::fopen(files_.NativePath(path_).c_str(), "ab");
    }
  }
  const bool written = out_ != nullptr &&
                       std::fwrite(line.data(), 1, line.size(), out_) == line.size() &&
                       std::fflush(out_) == 0;
  if (!written) {
    Log(log_, "uninstall log: cannot append to " + path_);
    // Opened afresh for the next line rather than left in an error state.
    if (out_ != nullptr) std::fclose(out_);
    out_ = nullptr;
  }
  Log(watcher_, kind + "=" + value);
}

void UninstallLog::Close() {
  std::lock_guard<std::mutex> lock(mutex_);
  if (out_ != nullptr) std::fclose(out_);
  out_ = nullptr;
}

void UninstallLog::Reset() {
  Close();
  std::lock_guard<std::mutex> lock(mutex_);
  if (files_.Exists(path_)) files_.RemoveFile(path_);
}

}  // namespace engine
