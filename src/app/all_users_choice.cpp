#include "app/all_users_choice.h"

namespace app {

void ApplyAllUsersChoice(RunContext& run, bool anyone) {
  ProductSettings& product = run.state.product;
  if ((product.allUsers != kClear) == anyone) return;
  product.allUsers = anyone ? kSet : kClear;
  // Only the folders that have a common and a per-user form move; the rest
  // of the set (the install folder, the product, the user) stays.
  const engine::FolderSet picked =
      engine::LoadMachineFolders(run.platform, anyone, nullptr, run.Logger());
  engine::FolderSet& folders = run.folders;
  folders.favorites = picked.favorites;
  folders.myPictures = picked.myPictures;
  folders.programsMenu = picked.programsMenu;
  folders.appData = picked.appData;
  folders.startUp = picked.startUp;
  folders.startMenu = picked.startMenu;
  folders.desktop = picked.desktop;
}

}  // namespace app
