// INI files with the answers of GetPrivateProfileStringA and
// WritePrivateProfileStringA.
#pragma once

#include <cstdint>
#include <string>

namespace platform {

class Profile {
 public:
  virtual ~Profile() = default;

  // Exactly the system call: a null section lists the section names and a
  // null key lists the keys of the section (each zero-terminated, the list
  // closed by a second zero); the result is cut to size - 1 (size - 2 for
  // lists) and the count of characters copied is returned.
  virtual uint32_t GetString(const char* section, const char* key, const char* defaultValue,
                             char* buffer, uint32_t size, const std::string& file) = 0;

  // A null key deletes the section, a null value deletes the key.
  virtual bool WriteString(const char* section, const char* key, const char* value,
                           const std::string& file) = 0;

  // The script reader's form: a fixed buffer of `size` bytes, no default.
  std::string Read(const std::string& file, const std::string& section, const std::string& key,
                   uint32_t size = 255);
};

}  // namespace platform
