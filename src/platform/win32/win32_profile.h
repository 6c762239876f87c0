/*
 * Declares the INI-file service: read a string by section and key, with a default, into a caller's
 * buffer, or write one.
 */
#pragma once

#include "platform/profile.h"

namespace platform::win32 {

class Win32Profile : public Profile {
 public:
  uint32_t GetString(const char* section, const char* key, const char* defaultValue, char* buffer,
                     uint32_t size, const std::string& file) override;
  bool WriteString(const char* section, const char* key, const char* value,
                   const std::string& file) override;
};

}  // namespace platform::win32
