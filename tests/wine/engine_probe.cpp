// engine_probe: a package installed through the win32 backend without page
// windows, and the file attributes the system then reports.
//   engine_probe install MEDIA_DIR   runs the installation, one line per event
//   engine_probe attributes PATH...  prints "r h s a" flags of each path
#include <windows.h>

#include <cstdio>
#include <string>

#include "platform/win32/win32_platform.h"
#include "support/headless_install.h"

namespace {

int Install(const char* media) {
  platform::win32::Win32Platform win32;
  platform::Platform& platform = win32.platform();
  if (!platform.files.ChangeDirectory(media)) {
    std::printf("error cannot enter %s\n", media);
    return 2;
  }
  return testsupport::RunHeadlessInstallation(platform, stdout);
}

int Attributes(int count, char** paths) {
  int status = 0;
  for (int i = 0; i < count; ++i) {
    const DWORD a = GetFileAttributesA(paths[i]);
    if (a == INVALID_FILE_ATTRIBUTES) {
      std::printf("%s missing\n", paths[i]);
      status = 1;
      continue;
    }
    std::printf("%s %c%c%c%c\n", paths[i], a & FILE_ATTRIBUTE_READONLY ? 'r' : '-',
                a & FILE_ATTRIBUTE_HIDDEN ? 'h' : '-', a & FILE_ATTRIBUTE_SYSTEM ? 's' : '-',
                a & FILE_ATTRIBUTE_DIRECTORY ? 'd' : '-');
  }
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string mode = argc > 1 ? argv[1] : "";
  if (mode == "install" && argc == 3) return Install(argv[2]);
  if (mode == "attributes" && argc > 2) return Attributes(argc - 2, argv + 2);
  std::fprintf(stderr, "usage: engine_probe install MEDIA_DIR | engine_probe attributes PATH...\n");
  return 2;
}
