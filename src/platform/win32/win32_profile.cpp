/*
 * Passes INI-file reads and writes straight to the Windows private-profile calls, with the file
 * named by path on each call and nothing cached between calls.
 */
#include "platform/win32/win32_profile.h"

#include <windows.h>

namespace platform::win32 {

uint32_t Win32Profile::GetString(const char* section, const char* key, const char* defaultValue,
                                 char* buffer, uint32_t size, const std::string& file) {
  // Returns the count of characters copied into buffer, without the terminator.
  return GetPrivateProfileStringA(section, key, defaultValue, buffer, size, file.c_str());
}

bool Win32Profile::WriteString(const char* section, const char* key, const char* value,
                               const std::string& file) {
  return WritePrivateProfileStringA(section, key, value, file.c_str()) != 0;
}

}  // namespace platform::win32
