#include "platform/win32/win32_shell.h"

#include <shlobj.h>
#include <windows.h>

namespace platform::win32 {

bool Win32Shell::SpecialFolder(int csidl, std::string* path) const {
  LPITEMIDLIST list = nullptr;
  if (SHGetSpecialFolderLocation(nullptr, csidl, &list) != S_OK || list == nullptr) return false;
  char buffer[MAX_PATH + 1] = {};
  BOOL ok = SHGetPathFromIDListA(list, buffer);
  CoTaskMemFree(list);
  if (!ok) return false;
  *path = buffer;
  return true;
}

}  // namespace platform::win32
