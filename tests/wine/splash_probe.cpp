// splash_probe: the setup's splash on real windows. Prints "frame N" as
// each frame of its picture comes up and "closed" when the splash closed,
// so a caller can take a screenshot of each frame.
//   splash_probe SETUP_FOLDER SCRIPT
#include <cstdint>
#include <cstdio>
#include <string>

#include "pages/splash.h"
#include "platform/win32/win32_platform.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: splash_probe SETUP_FOLDER SCRIPT\n");
    return 2;
  }
  platform::win32::Win32Platform win32;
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
