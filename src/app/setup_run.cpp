#include "app/setup_run.h"

#include "app/event_log.h"

namespace app {

namespace {

const char kMissingScripts[] =
    "Sorry, Quillon can't find data files.\r\nsetup.nsx and data.nsx\r\nThese files must be in "
    "the same directory of setup.exe";

std::string WithBackslash(std::string path) {
  if (path.empty() || path.back() != '\\') path += '\\';
  return path;
}

}  // namespace

int RunSetup(platform::Platform& platform) {
  EventLog log(platform.events, platform.system);
  std::string setupFolder = WithBackslash(platform.files.CurrentDirectory());
  log.LogEvent(setupFolder);
  if (!platform.files.Exists(setupFolder + "setup.nsx") ||
      !platform.files.Exists(setupFolder + "data.nsx")) {
    platform.ui.ShowMessageBox(kMissingScripts, "", platform::kMbOk);
    platform.process.TerminateSelf();
  }
  return 0;
}

}  // namespace app
