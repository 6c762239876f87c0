#include "app/run_folders.h"

#include <cstdio>

#include "platform/windows_text.h"

namespace app {

using ::platform::WithBackslash;

namespace {

std::string RemoveAll(std::string text, const std::string& what) {
  for (size_t at; (at = text.find(what)) != std::string::npos;) text.erase(at, what.size());
  return text;
}

}  // namespace

void PrepareThemeFolder(platform::Platform& platform, const SetupState& state) {
  for (const platform::FindEntry& entry : platform.files.Find(state.setupFolder + "^!*.*")) {
    if (entry.name == "." || entry.name == "..") continue;
    platform.files.Move(state.setupFolder + entry.name,
                        state.themeFolder + RemoveAll(entry.name, "^!"));
  }
}

void PrepareRunFolders(platform::Platform& platform, SetupState& state) {
  state.windowsFolder = platform.system.WindowsDirectory();
  state.windowsDrive = state.windowsFolder.substr(0, 2);
  state.tempFolder = WithBackslash(platform.system.TempPath());
  state.setupFolder = WithBackslash(platform.files.CurrentDirectory());
  state.setupDriveRoot = state.setupFolder.substr(0, state.setupFolder.find('\\')) + "\\";
  state.languageFile = state.setupFolder + "language.lan";
  state.systemFolder = WithBackslash(platform.system.SystemDirectory());
  state.themeFolder = state.setupFolder + "theme\\";
  if (!platform.files.IsDirectory(state.themeFolder)) {
    platform.files.MakeDirectory(state.themeFolder);
    PrepareThemeFolder(platform, state);
  }
  platform::LocalTime now = platform.system.Now();
  char name[16];
  std::snprintf(name, sizeof name, "qn%02d%02d%02d", now.hour % 100, now.minute % 100,
                now.second % 100);
  state.runFolderName = name;
}

}  // namespace app
