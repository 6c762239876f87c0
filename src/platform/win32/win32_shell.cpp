#include "platform/win32/win32_shell.h"

#include <windows.h>
// The shell headers need windows.h first.
#include <shellapi.h>
#include <shlobj.h>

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

namespace platform::win32 {

bool Win32Shell::CreateShellLink(const std::string&, const ShellLinkData&) {
  return false;
}

bool Win32Shell::CreateInternetShortcut(const std::string&, const std::string&) {
  return false;
}

bool Win32Shell::Execute(const std::string& verb, const std::string& file,
                         const std::string& parameters, const std::string& folder, int show) {
  HINSTANCE result = ShellExecuteA(nullptr, verb.empty() ? nullptr : verb.c_str(), file.c_str(),
                                   parameters.empty() ? nullptr : parameters.c_str(),
                                   folder.empty() ? nullptr : folder.c_str(), show);
  return reinterpret_cast<INT_PTR>(result) > 32;
}

bool Win32Shell::RegisterFontResource(const std::string& fontPath) {
  return AddFontResourceA(fontPath.c_str()) > 0;
}

void Win32Shell::NotifyFontChange() {
  SendMessageA(HWND_BROADCAST, WM_FONTCHANGE, 0, 0);
}

}  // namespace platform::win32
