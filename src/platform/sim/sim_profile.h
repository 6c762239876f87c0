// INI files of the simulated machine, answered as the system's profile
// functions answer them. Each call reads the file afresh; a write that
// changes the document replaces the file through a temporary file.
#pragma once

#include <cstdint>
#include <string>

#include "platform/files.h"
#include "platform/profile.h"

namespace platform::sim {

class SimProfile : public Profile {
 public:
  explicit SimProfile(const Files& files) : files_(files) {}

  uint32_t GetString(const char* section, const char* key, const char* defaultValue, char* buffer,
                     uint32_t size, const std::string& file) override;
  bool WriteString(const char* section, const char* key, const char* value,
                   const std::string& file) override;

  // Files larger than this read as missing and are not rewritten.
  static constexpr uint64_t kMaxFileSize = 64u << 20;

 private:
  const Files& files_;
};

}  // namespace platform::sim
