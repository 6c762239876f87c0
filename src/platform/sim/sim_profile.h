// INI files of the simulated machine, answered as the system's profile
// functions answer them. Each call reads the file afresh; a write that
// changes the document replaces the file through a temporary file. The
// parsed form of the last few files is kept and used again while a file's
// bytes are the same, since pages read hundreds of keys from one file.
#pragma once

#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <string>

#include "platform/files.h"
#include "platform/profile.h"
#include "platform/sim/ini_document.h"
#include "platform/sim/temp_journal.h"

namespace platform::sim {

class SimProfile : public Profile {
 public:
  explicit SimProfile(const Files& files) : files_(files) {}
  // Files for which this says no are not written (the media drive).
  void SetWriteGuard(std::function<bool(const std::string& file)> writable) {
    writable_ = std::move(writable);
  }
  // Where rewrites note their temporary files; without one they are not noted.
  void SetTempJournal(TempJournal* journal) { journal_ = journal; }

  uint32_t GetString(const char* section, const char* key, const char* defaultValue, char* buffer,
                     uint32_t size, const std::string& file) override;
  bool WriteString(const char* section, const char* key, const char* value,
                   const std::string& file) override;

  // Files larger than this read as missing and are not rewritten.
  static constexpr uint64_t kMaxFileSize = 64u << 20;

 private:
  TempJournal* journal_ = nullptr;
  struct Parsed {
    std::string path, bytes;
    std::shared_ptr<const IniDocument> document;
  };
  static constexpr size_t kParsedKept = 4;

  // The document of these bytes, parsed now or kept from before.
  std::shared_ptr<const IniDocument> Parse(const std::string& path, std::string bytes);

  const Files& files_;
  std::function<bool(const std::string& file)> writable_;
  // Reads come from the user-interface thread and the installation worker.
  std::mutex parsedLock_;
  std::list<Parsed> parsed_;  // most recently used first
};

}  // namespace platform::sim
