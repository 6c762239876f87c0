#include "engine/shortcut_location.h"

#include "engine/text_replace.h"

namespace engine {

std::string ExpandShortcutLocation(std::string location, const FolderSet& folders) {
  // Once a Start-menu form has been replaced, the plain "Start Menu" step
  // must not touch the folder path that came in with it.
  bool startMenuForm = false;
  if (ReplaceAll(location, "Start Menu\\Programs Menu", folders.programsMenu) > 0)
    startMenuForm = true;
  if (ReplaceAll(location, "Start Menu\\StartUp", folders.startUp) > 0) startMenuForm = true;
  if (Contains(location, "Active Desktop")) {
    ReplaceAll(location, "Active Desktop\\", "");
    return folders.appData + "\\Microsoft\\Internet Explorer\\Quick Launch\\" + location;
  }
  ReplaceAll(location, "Desktop", folders.desktop);
  ReplaceAll(location, "Favorites", folders.favorites);
  if (!startMenuForm) ReplaceAll(location, "Start Menu", folders.startMenu);
  CollapseDoubleBackslashes(location);
  return location;
}

}  // namespace engine
