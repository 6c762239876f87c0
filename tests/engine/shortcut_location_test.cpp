/*
 * Checks how ExpandShortcutLocation turns a script shortcut location into a real path through a
 * FolderSet: a leading shell folder name is replaced by that folder's path, the Programs menu and
 * StartUp names take precedence over the plain Start Menu, doubled separators collapse and unknown
 * names pass through. Active Desktop is handled apart and maps to the Quick Launch folder under
 * the application data path, with the rest appended untouched.
 */
#include "engine/shortcut_location.h"

#include <gtest/gtest.h>

using engine::ExpandShortcutLocation;
using engine::FolderSet;

namespace {

// The start menu folders belong to all users while favourites and application data belong to one
// user, so each expected path shows which FolderSet field was used.
FolderSet Folders() {
  FolderSet f;
  const std::string all = "C:\\Documents and Settings\\All Users";
  f.startMenu = all + "\\Start Menu";
  f.programsMenu = all + "\\Start Menu\\Programs";
  f.startUp = all + "\\Start Menu\\Programs\\Startup";
  f.desktop = all + "\\Desktop";
  f.favorites = "C:\\Documents and Settings\\Alice\\Favorites";
  f.appData = "C:\\Documents and Settings\\Alice\\Application Data";
  return f;
}

TEST(ShortcutLocation, ProgramsMenuSkipsThePlainStartMenuStep) {
  // The Programs folder holds "Start Menu" itself; replacing it again would
  // nest the start menu inside itself.
  EXPECT_EQ(ExpandShortcutLocation("Start Menu\\Programs Menu\\App", Folders()),
            "C:\\Documents and Settings\\All Users\\Start Menu\\Programs\\App");
  EXPECT_EQ(ExpandShortcutLocation("Start Menu\\StartUp", Folders()),
            "C:\\Documents and Settings\\All Users\\Start Menu\\Programs\\Startup");
}

TEST(ShortcutLocation, PlainNames) {
  EXPECT_EQ(ExpandShortcutLocation("Start Menu\\App", Folders()),
            "C:\\Documents and Settings\\All Users\\Start Menu\\App");
  EXPECT_EQ(ExpandShortcutLocation("Desktop", Folders()),
            "C:\\Documents and Settings\\All Users\\Desktop");
  EXPECT_EQ(ExpandShortcutLocation("Favorites\\Links", Folders()),
            "C:\\Documents and Settings\\Alice\\Favorites\\Links");
  // The doubled separator is collapsed after the replacement.
  EXPECT_EQ(ExpandShortcutLocation("Desktop\\\\App", Folders()),
            "C:\\Documents and Settings\\All Users\\Desktop\\App");
  EXPECT_EQ(ExpandShortcutLocation("Elsewhere", Folders()), "Elsewhere");
}

TEST(ShortcutLocation, ActiveDesktopIsTheQuickLaunchBar) {
  const std::string ql =
      "C:\\Documents and Settings\\Alice\\Application Data\\Microsoft\\Internet "
      "Explorer\\Quick Launch\\";
  EXPECT_EQ(ExpandShortcutLocation("Active Desktop\\App", Folders()), ql + "App");
  // "Desktop" inside the name is not replaced, and nothing is cleaned up.
  EXPECT_EQ(ExpandShortcutLocation("Active Desktop\\Desktop\\\\x", Folders()), ql + "Desktop\\\\x");
  EXPECT_EQ(ExpandShortcutLocation("Active Desktop", Folders()), ql + "Active Desktop");
}

}  // namespace
