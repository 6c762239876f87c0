// The shortcuts of the FOLDERQN section: shell links (.lnk) and internet
// shortcuts (.url), their folders and icons, and the program folder opened
// at the end.
#pragma once

#include <string>

#include "engine/action_context.h"

namespace engine {

// One FOLDERQN entry as the script gives it (keys "A" to "J").
struct ShortcutEntry {
  std::string location;  // A
  std::string name;      // B
  std::string target;    // C
  std::string description;
  std::string windowState;  // "Maximized", "Minimized", else normal
  std::string workingFolder;
  std::string arguments;
  std::string iconFile;
  int iconIndex = 0;
  std::string feature;
};

// The phase: every entry whose feature is selected, then DEFAULTFOLDER when
// APPINFO "a9" is "Yes". Returns 1: failures leave a shortcut missing.
int CreateShortcuts(ActionContext& ctx);

void CreateShortcut(ActionContext& ctx, const ShortcutEntry& entry);

// The show command a link gets for E: 3 maximised, 7 minimised (the value
// the link format keeps for a minimised window), 0 for the default.
int ShowCommandFor(const std::string& windowState);

}  // namespace engine
