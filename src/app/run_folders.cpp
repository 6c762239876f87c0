/*
 * Fills in the folder facts of a run: the base folders, the paths of the language file and the
 * theme folder under the setup folder, and a run folder name taken from the clock. The theme
 * folder is filled from the setup folder's "^!" files only when it has to be created.
 */
#include "app/run_folders.h"

#include <cstdio>

#include "platform/windows_text.h"

namespace app {

using ::platform::WithBackslash;

namespace {

std::string RemoveAll(std::string text, const std::string& what) {
  // The search starts again from the beginning after each erase, so nested pairs also go: "^^!!"
  // becomes "^!" and then "".
  for (size_t at; (at = text.find(what)) != std::string::npos;) text.erase(at, what.size());
  return text;
}

}  // namespace

void PrepareThemeFolder(RunContext& run) {
  platform::Files& files = run.platform.files;
  const std::string& setupFolder = run.folders.currentDirectory;
  for (const platform::FindEntry& entry : files.Find(setupFolder + "^!*.*")) {
    if (entry.name == "." || entry.name == "..") continue;
    files.Move(setupFolder + entry.name, run.state.themeFolder + RemoveAll(entry.name, "^!"));
  }
}

void PrepareRunFolders(RunContext& run) {
  platform::Platform& platform = run.platform;
  SetupState& state = run.state;
  engine::LoadBaseFolders(platform, run.folders);
  const std::string& setupFolder = run.folders.currentDirectory;
  state.languageFile = setupFolder + "language.lan";
  state.themeFolder = setupFolder + "theme\\";
  if (!platform.files.IsDirectory(state.themeFolder)) {
    platform.files.MakeDirectory(state.themeFolder);
    PrepareThemeFolder(run);
  }
  platform::LocalTime now = platform.system.Now();
  char name[16];
  // Each field is taken modulo 100 so the name keeps eight characters; 09:05:07 gives "qn090507".
  std::snprintf(name, sizeof name, "qn%02d%02d%02d", now.hour % 100, now.minute % 100,
                now.second % 100);
  state.runFolderName = name;
}

}  // namespace app
