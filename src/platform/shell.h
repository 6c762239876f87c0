// The shell: special folders (and, later, links and file operations).
#pragma once

#include <string>

namespace platform {

// Special folder ids (CSIDL values) the engine asks for.
enum Csidl : int {
  kCsidlDesktop = 0,
  kCsidlPrograms = 2,
  kCsidlPersonal = 5,
  kCsidlFavorites = 6,
  kCsidlStartup = 7,
  kCsidlSendTo = 9,
  kCsidlStartMenu = 11,
  kCsidlDesktopDirectory = 16,
  kCsidlFonts = 20,
  kCsidlTemplates = 21,
  kCsidlCommonStartMenu = 22,
  kCsidlCommonPrograms = 23,
  kCsidlCommonStartup = 24,
  kCsidlCommonDesktopDirectory = 25,
  kCsidlAppData = 26,
  kCsidlLocalAppData = 28,
  kCsidlCommonFavorites = 31,
  kCsidlCommonAppData = 35,
  kCsidlWindows = 36,
  kCsidlSystem = 37,
  kCsidlProgramFiles = 38,
  kCsidlMyPictures = 39,
  kCsidlProgramFilesCommon = 43,
  kCsidlCommonPictures = 54,
};

class Shell {
 public:
  virtual ~Shell() = default;
  // SHGetSpecialFolderLocation + SHGetPathFromIDList: the folder's path with
  // no trailing backslash, or false when the system has no such folder.
  virtual bool SpecialFolder(int csidl, std::string* path) const = 0;
};

}  // namespace platform
