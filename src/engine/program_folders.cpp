/*
 * Works out the folder a shortcut location names and decides from the written text whether that
 * folder is to be created. It then creates and logs the folder unless it is one of the shell's
 * own.
 */
#include "engine/program_folders.h"

#include <algorithm>

#include "engine/action_support.h"
#include "engine/shortcut_location.h"
#include "engine/text_replace.h"
#include "platform/windows_text.h"

namespace engine {

std::string ShortcutFolder(const ActionContext& ctx, std::string location) {
  // Dropping the trailing backslash first makes the last component cut below a real name, not an
  // empty one.
  if (!location.empty() && location.back() == '\\') location.pop_back();
  std::string expanded = ctx.Expand(ExpandShortcutLocation(location, ctx.folders));
  size_t slash = expanded.find_last_of('\\');
  // A backslash at position 0 would leave only that backslash, so it counts as nothing left.
  if (slash == std::string::npos || slash == 0) return {};
  return expanded.substr(0, slash + 1);
}

bool LocationCreatesFolder(const std::string& writtenLocation) {
  if (!Contains(writtenLocation, "Start Menu") && !Contains(writtenLocation, "Desktop")) {
    return false;
  }
  auto backslashes = std::count(writtenLocation.begin(), writtenLocation.end(), '\\');
  // "Start Menu\Programs Menu\Tools" has two backslashes and creates its folder; "Start
  // Menu\Programs Menu" has one and does not.
  if (Contains(writtenLocation, "Start Menu\\Programs Menu")) return backslashes > 1;
  return backslashes > 0;
}

void CreateProgramFolder(ActionContext& ctx, const std::string& folder) {
  const FolderSet& f = ctx.folders;
  const std::string quickLaunch = f.appData + "\\Microsoft\\Internet Explorer\\Quick Launch";
  for (const std::string* own :
       {&f.desktop, &f.programsMenu, &f.startMenu, &f.startUp, &f.favorites, &quickLaunch}) {
    if (!own->empty() && platform::SamePath(*own, folder)) return;
  }
  MakeFolderPath(ctx.platform.files, folder);
  ctx.uninstall.LogUninstall("DIR", folder);
}

}  // namespace engine
