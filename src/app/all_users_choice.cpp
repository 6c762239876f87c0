#include "app/all_users_choice.h"

namespace app {

void ApplyAllUsersChoice(platform::Platform& platform, SetupState& state,
                         engine::FolderSet& folders, bool anyone, const engine::Logger& log) {
  if ((state.product.allUsers != kClear) == anyone) return;
  state.product.allUsers = anyone ? kSet : kClear;
  // Only the folders that have a common and a per-user form move; the rest
  // of the set (the install folder, the product, the user) stays.
  const engine::FolderSet picked = engine::LoadMachineFolders(platform, anyone, nullptr, log);
  folders.favorites = picked.favorites;
  folders.myPictures = picked.myPictures;
  folders.programsMenu = picked.programsMenu;
  folders.appData = picked.appData;
  folders.startUp = picked.startUp;
  folders.startMenu = picked.startMenu;
  folders.desktop = picked.desktop;
  ShellFolders& shell = state.shell;
  shell.favorites = picked.favorites;
  shell.pictures = picked.myPictures;
  shell.programs = picked.programsMenu;
  shell.appData = picked.appData;
  shell.startup = picked.startUp;
  shell.startMenu = picked.startMenu;
  shell.desktop = picked.desktop;
}

}  // namespace app
