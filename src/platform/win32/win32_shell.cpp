#include "platform/win32/win32_shell.h"

#include <windows.h>
// The shell headers need windows.h first.
#include <objbase.h>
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

namespace {

// The class and interface ids, kept here so no GUID library is needed.
constexpr GUID kClsidShellLink = {
    0x00021401, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
constexpr GUID kIidShellLinkA = {
    0x000214EE, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
constexpr GUID kIidPersistFile = {
    0x0000010B, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

// COM for the calling thread: the installation worker has it already; any
// other caller gets it for the length of one call.
class ComScope {
 public:
  ComScope() : hr_(CoInitialize(nullptr)) {}
  ~ComScope() {
    if (SUCCEEDED(hr_)) CoUninitialize();
  }
  bool usable() const { return SUCCEEDED(hr_) || hr_ == RPC_E_CHANGED_MODE; }

 private:
  HRESULT hr_;
};

// The save path in UTF-16 through the ANSI code page, at most MAX_PATH.
bool WidePath(const std::string& path, WCHAR (&wide)[MAX_PATH]) {
  if (path.empty() || path.size() >= MAX_PATH) return false;
  return MultiByteToWideChar(CP_ACP, 0, path.c_str(), -1, wide, MAX_PATH) > 0;
}

bool SaveThrough(IUnknown* object, const std::string& path) {
  WCHAR wide[MAX_PATH];
  if (!WidePath(path, wide)) return false;
  IPersistFile* file = nullptr;
  if (FAILED(object->QueryInterface(kIidPersistFile, reinterpret_cast<void**>(&file)))) {
    return false;
  }
  HRESULT hr = file->Save(wide, TRUE);
  file->Release();
  return SUCCEEDED(hr);
}

}  // namespace

bool Win32Shell::CreateShellLink(const std::string& linkPath, const ShellLinkData& link) {
  ComScope com;
  if (!com.usable()) return false;
  IShellLinkA* shellLink = nullptr;
  if (FAILED(CoCreateInstance(kClsidShellLink, nullptr, CLSCTX_INPROC_SERVER, kIidShellLinkA,
                              reinterpret_cast<void**>(&shellLink)))) {
    return false;
  }
  bool ok = SUCCEEDED(shellLink->SetPath(link.target.c_str()));
  if (ok && !link.iconPath.empty()) {
    ok = SUCCEEDED(shellLink->SetIconLocation(link.iconPath.c_str(), link.iconIndex));
  }
  if (ok && !link.arguments.empty())
    ok = SUCCEEDED(shellLink->SetArguments(link.arguments.c_str()));
  if (ok) ok = SUCCEEDED(shellLink->SetDescription(link.description.c_str()));
  if (ok && link.showCommand != 0) ok = SUCCEEDED(shellLink->SetShowCmd(link.showCommand));
  if (ok) ok = SUCCEEDED(shellLink->SetWorkingDirectory(link.workingFolder.c_str()));
  if (ok) ok = SaveThrough(shellLink, linkPath);
  shellLink->Release();
  return ok;
}

bool Win32Shell::CreateInternetShortcut(const std::string& path, const std::string& url) {
  // A line break would smuggle further lines into the file.
  if (url.empty() || url.find_first_of("\r\n") != std::string::npos) return false;
  if (path.empty() || path.size() >= MAX_PATH) return false;
  // The .url file is the INI text the internet-shortcut object itself
  // saves; the profile call writes it without loading that object.
  return WritePrivateProfileStringA("InternetShortcut", "URL", url.c_str(), path.c_str()) != 0;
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
