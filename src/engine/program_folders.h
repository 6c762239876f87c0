// The folders that receive shortcuts: where a FOLDERQN location points, and
// when its folder is created (and logged for the uninstaller).
#pragma once

#include <string>

#include "engine/action_context.h"

namespace engine {

// The folder for a location as written in the script, ending with a
// backslash: location names, then macros, then the last component (the
// shortcut's own entry) dropped. Empty when nothing is left.
std::string ShortcutFolder(const ActionContext& ctx, std::string location);

// Whether the written location asks for its folder: only start-menu and
// desktop locations, and only below their own level.
bool LocationCreatesFolder(const std::string& writtenLocation);

// Creates the folder and logs "DIR". The shell's own folders (the desktop,
// the menus, Quick Launch) already exist and are never logged: the
// uninstaller removes logged folders.
void CreateProgramFolder(ActionContext& ctx, const std::string& folder);

}  // namespace engine
