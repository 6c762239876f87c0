#include "engine/shortcut_location.h"

#include "engine/text_replace.h"

namespace engine {

std::string ExpandShortcutLocation(std::string location, const FolderSet& folders,
                                   LeadByteTest isLead) {
  // Once a Start-menu form has been replaced, the plain "Start Menu" step
  // must not touch the folder path that came in with it.
  bool startMenuForm = false;
  if (ReplaceAll(location, "Start Menu\\Programs Menu", folders.programsMenu, isLead) > 0)
    startMenuForm = true;
  if (ReplaceAll(location, "Start Menu\\StartUp", folders.startUp, isLead) > 0)
    startMenuForm = true;
  if (FindPart(location, "Active Desktop", 0, isLead) != std::string::npos) {
    ReplaceAll(location, "Active Desktop\\", "", isLead);
    return folders.appData + "\\Microsoft\\Internet Explorer\\Quick Launch\\" + location;
  }
  ReplaceAll(location, "Desktop", folders.desktop, isLead);
  ReplaceAll(location, "Favorites", folders.favorites, isLead);
  if (!startMenuForm) ReplaceAll(location, "Start Menu", folders.startMenu, isLead);
  CollapseDoubleBackslashes(location, isLead);
  return location;
}

}  // namespace engine
