// file_action_probe: the FILEACTION section of a script run through the
// win32 backend: real programs started and waited for, real libraries
// loaded and called.
//   file_action_probe SCRIPT INSTALL_DIR PAGE
// Prints "cancelled" when an action cancelled the setup, then "done".
#include <cstdio>
#include <string>

#include "app/file_actions.h"
#include "app/run_context.h"
#include "platform/win32/win32_platform.h"

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: file_action_probe SCRIPT INSTALL_DIR PAGE\n");
    return 2;
  }
  platform::win32::Win32Platform win32;
  app::RunContext run(win32.platform());
  run.state.scriptFile = argv[1];
  run.folders.installDir = argv[2];
  app::FileActions actions(run, [&run] {
    std::printf("cancelled\n");
    run.state.closing = app::kSet;
  });
  actions.LoadFileActions();
  actions.RunFileActionsFor(argv[3]);
  std::printf("done\n");
  return 0;
}
