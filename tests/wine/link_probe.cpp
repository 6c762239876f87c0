// link_probe: shell links, internet shortcuts and services through the
// win32 backend, and links read back with the system's own link object.
//   link_probe write LINK TARGET ARGS FOLDER DESCRIPTION ICON INDEX SHOW
//   link_probe read LINK          prints what IShellLinkA finds, one field a line
//   link_probe url PATH URL
//   link_probe service NAME DISPLAY BINARY
#include <windows.h>
// COM headers after windows.h.
#include <objbase.h>
#include <shlobj.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/win32/win32_services.h"
#include "platform/win32/win32_shell.h"

namespace {

int Read(const char* path) {
  if (FAILED(CoInitialize(nullptr))) return 2;
  IShellLinkA* link = nullptr;
  if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkA,
                              reinterpret_cast<void**>(&link)))) {
    std::printf("no link object\n");
    return 2;
  }
  IPersistFile* file = nullptr;
  WCHAR wide[MAX_PATH];
  MultiByteToWideChar(CP_ACP, 0, path, -1, wide, MAX_PATH);
  if (FAILED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file))) ||
      FAILED(file->Load(wide, STGM_READ))) {
    std::printf("load failed\n");
    return 2;
  }
  char text[1024];
  int number = 0;
  link->GetPath(text, MAX_PATH, nullptr, SLGP_RAWPATH);
  std::printf("target=%s\n", text);
  link->GetArguments(text, sizeof text);
  std::printf("arguments=%s\n", text);
  link->GetWorkingDirectory(text, MAX_PATH);
  std::printf("folder=%s\n", text);
  link->GetDescription(text, sizeof text);
  std::printf("description=%s\n", text);
  link->GetIconLocation(text, MAX_PATH, &number);
  std::printf("icon=%s,%d\n", text, number);
  link->GetShowCmd(&number);
  std::printf("show=%d\n", number);
  file->Release();
  link->Release();
  CoUninitialize();
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string mode = argc > 1 ? argv[1] : "";
  platform::win32::Win32Shell shell;
  if (mode == "write" && argc == 10) {
    platform::ShellLinkData link;
    link.target = argv[3];
    link.arguments = argv[4];
    link.workingFolder = argv[5];
    link.description = argv[6];
    link.iconPath = argv[7];
    link.iconIndex = std::atoi(argv[8]);
    link.showCommand = std::atoi(argv[9]);
    std::printf("created=%d\n", shell.CreateShellLink(argv[2], link) ? 1 : 0);
    return 0;
  }
  if (mode == "read" && argc == 3) return Read(argv[2]);
  if (mode == "url" && argc == 4) {
    std::printf("created=%d\n", shell.CreateInternetShortcut(argv[2], argv[3]) ? 1 : 0);
    return 0;
  }
  if (mode == "service" && argc == 5) {
    platform::win32::Win32Services services;
    if (!services.Open()) {
      std::printf("open=0\n");
      return 0;
    }
    platform::ServiceDefinition s;
    s.name = argv[2];
    s.displayName = argv[3];
    s.serviceType = 0x10;
    s.startType = 3;
    s.errorControl = 1;
    s.binaryPath = argv[4];
    std::printf("open=1\ncreate=%ld\n", services.Create(s));
    std::printf("again=%ld\n", services.Create(s));
    return 0;
  }
  std::fprintf(stderr, "usage: link_probe write|read|url|service ...\n");
  return 2;
}
