// splash_probe: the setup's splash on real windows. Prints "frame N" as
// each frame of its picture comes up and "closed" when the splash closed,
// so a caller can take a screenshot of each frame; each frame's picture is
// also captured as frameN.bmp in the setup folder. With "cut" the splash
// is destroyed while frame 1 is up, and the probe prints the process's
// thread count while the animation played and after: the animation thread
// must be gone.
//   splash_probe SETUP_FOLDER SCRIPT [cut]
#include <windows.h>
// The tool-help header needs windows.h first.
#include <tlhelp32.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "pages/splash.h"
#include "platform/win32/win32_platform.h"

namespace {

int ThreadsOfThisProcess() {
  HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
  if (snapshot == INVALID_HANDLE_VALUE) return -1;
  THREADENTRY32 entry{};
  entry.dwSize = sizeof entry;
  int count = 0;
  for (BOOL more = Thread32First(snapshot, &entry); more; more = Thread32Next(snapshot, &entry))
    if (entry.th32OwnerProcessID == GetCurrentProcessId()) ++count;
  CloseHandle(snapshot);
  return count;
}

// Destroys the splash while frame 1 is up.
int CutMidAnimation(platform::win32::Win32Platform& win32, const char* folder, const char* script) {
  int32_t done = 0, release = 0;
  auto splash = std::make_unique<pages::CSplash>(
      win32.platform(), pages::SplashSettings{folder, script, false}, done, release);
  splash->Setup();
  win32.platform().ui.PumpUntil([&] { return splash->picture().shownFrame() >= 1; });
  const int playing = ThreadsOfThisProcess();
  const bool wasAnimating = splash->picture().animating();
  splash.reset();
  std::printf("animating %d threads playing %d after %d\n", wasAnimating ? 1 : 0, playing,
              ThreadsOfThisProcess());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3 && !(argc == 4 && std::string(argv[3]) == "cut")) {
    std::fprintf(stderr, "usage: splash_probe SETUP_FOLDER SCRIPT [cut]\n");
    return 2;
  }
  platform::win32::Win32Platform win32;
  if (argc == 4) return CutMidAnimation(win32, argv[1], argv[2]);
  // Released at once: the splash closes when its minimum time is over.
  int32_t done = 0, release = 255;
  pages::CSplash splash(win32.platform(), {argv[1], argv[2], false}, done, release);
  splash.Setup();
  std::printf("shown %d frames %d\n", splash.shown() ? 1 : 0, splash.picture().frameCount());
  std::fflush(stdout);
  int reported = -1;
  auto report = [&] {
    if (done == 255) return true;
    const int frame = splash.picture().shownFrame();
    if (frame != reported) {
      reported = frame;
      // The picture as it reached the screen, in the setup folder, for a
      // pixel comparison with the frame the check expects.
      if (frame >= 0) {
        win32.platform().widgets.Invalidate(splash.pictureWindow());
        win32.widgets().Capture(splash.pictureWindow(),
                                std::string(argv[1]) + "frame" + std::to_string(frame) + ".bmp");
      }
      std::printf("frame %d\n", frame);
      std::fflush(stdout);
    }
    return false;
  };
  report();
  win32.platform().ui.PumpUntil(report);
  std::printf("closed\n");
  return 0;
}
