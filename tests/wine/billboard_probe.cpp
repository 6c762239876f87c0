// billboard_probe: the BILLBOARDSQN show of a script on real windows. Prints
// "picture N" as each picture comes up and "ended" when the window closed,
// so a caller can take a screenshot of each.
//   billboard_probe SCRIPT RUN_FOLDER SETUP_FOLDER
#include <cstdio>
#include <string>

#include "pages/billboard.h"
#include "platform/win32/win32_platform.h"

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: billboard_probe SCRIPT RUN_FOLDER SETUP_FOLDER\n");
    return 2;
  }
  platform::win32::Win32Platform win32;
  pages::CBillboard show(win32.platform(), {argv[1], argv[2], argv[3]},
                         [](const std::string& line) { std::printf("log %s\n", line.c_str()); });
  show.Start();
  int reported = -1;
  auto report = [&] {
    if (show.ended()) return true;
    if (show.current() != reported && !show.shownPicture().empty()) {
      reported = show.current();
      std::printf("picture %d %s\n", reported, show.shownPicture().c_str());
      std::fflush(stdout);
    }
    return false;
  };
  report();
  win32.platform().ui.PumpUntil(report);
  std::printf("ended\n");
  return 0;
}
