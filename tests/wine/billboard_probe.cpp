// billboard_probe: the BILLBOARDSQN show of a script on real windows, on its
// own user-interface thread while this thread never pumps a message. Prints
// "picture N" as each picture comes up and "ended" when the thread has
// ended with its window gone, so a caller can take a screenshot of each.
//   billboard_probe SCRIPT RUN_FOLDER SETUP_FOLDER
#include <windows.h>

#include <cstdio>
#include <string>

#include "pages/billboard_thread.h"
#include "platform/win32/win32_platform.h"

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: billboard_probe SCRIPT RUN_FOLDER SETUP_FOLDER\n");
    return 2;
  }
  platform::win32::Win32Platform win32;
  pages::CBillBoardTH thread(
      win32.platform(), {argv[1], argv[2], argv[3]},
      [](const std::string& line) { std::printf("log %s\n", line.c_str()); });
  thread.Start();
  // This thread is busy: it only looks, it never dispatches a message.
  int reported = -1;
  while (!thread.ended()) {
    const pages::CBillboard* show = thread.show();
    if (show && show->current() != reported && !show->shownPicture().empty()) {
      reported = show->current();
      std::printf("picture %d %s\n", reported, show->shownPicture().c_str());
      std::fflush(stdout);
    }
    Sleep(20);
  }
  thread.Stop();
  std::printf("ended\n");
  return 0;
}
