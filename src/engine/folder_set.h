// The values the path and text macros stand for, plus the shell folders that
// shortcut locations map onto. The wizard fills one while starting; the
// install engine takes a copy when the installation run starts, so it sees
// what the pages changed up to then.
#pragma once

#include <string>

#include "engine/engine_log.h"
#include "platform/platform.h"

namespace engine {

struct FolderSet {
  // Machine folders. "trailing" marks values that always end with a backslash.
  std::string programFiles;      // <ProgramFilesFolder>
  std::string commonFiles;       // <CommonFilesFolder>
  std::string systemFolder;      // <SystemFolder>, trailing
  std::string windowsFolder;     // <WindowsFolder>
  std::string windowsVolume;     // <WindowsVolume>, e.g. "C:"
  std::string tempFolder;        // <TempFolder>, trailing
  std::string currentDirectory;  // <CurrentDirectory>, trailing: the setup folder
  std::string currentDrive;      // <CurrentDrive>, e.g. "D:\"

  // Shell folders with a macro, picked for the all-users or per-user mode.
  std::string favorites;   // <FavoritesFolder>
  std::string myPictures;  // <MyPicturesFolder>
  std::string appData;     // <AppDataFolder>
  std::string personal;    // <PersonalFolder>
  std::string sendTo;      // <SendToFolder>
  std::string fonts;       // <FontsFolder>

  // Shell folders without a macro, for shortcut and program-folder entries.
  std::string startMenu;
  std::string programsMenu;
  std::string startUp;
  std::string desktop;

  // Product settings and the user, changed by the pages.
  std::string productName;     // <ProductName>
  std::string productCode;     // <ProductCode>
  std::string publisher;       // <Publisher>
  std::string productVersion;  // <ProductVersion>
  std::string userName;        // <UserName>, <USERNAME>
  std::string companyName;     // <CompanyName>

  // <InstallDir> and <Install Dir>: the chosen folder, trailing.
  std::string installDir;
  // The script's default folder (expanded, trailing); paths written out with
  // it follow the chosen folder in the engine.
  std::string defaultInstallDir;
};

// What the machine told about the Program Files folder.
struct FolderLoadReport {
  bool noProgramFilesRegistryValue = false;  // taken from PROGRAMFILES instead
  bool noProgramFiles = false;               // neither source gave one
};

// The longest value a 255-byte buffer holds.
constexpr size_t kMaxValueLength = 254;
// GetUserName is given 150 bytes.
constexpr size_t kMaxUserNameLength = 149;

// The folders a run needs before it reads its scripts: Windows, system and
// temp folders, the setup folder and its drive.
void LoadBaseFolders(platform::Platform& platform, FolderSet& folders);

// The folders that depend on the all-users choice (the shell folders), the
// Program Files folders with the PROGRAMFILES fallback, the user and the
// registered organisation. Product settings and the installation folders
// are left for the product-settings reader.
void LoadUserFolders(platform::Platform& platform, bool allUsers, FolderSet& folders,
                     FolderLoadReport* report, const Logger& log = {});

// Both of the above into a fresh set.
FolderSet LoadMachineFolders(platform::Platform& platform, bool allUsers, FolderLoadReport* report,
                             const Logger& log = {});

// "C:\WINDOWS" -> "C:"; "D:\Setup\" -> "D:\" (up to the first backslash).
std::string VolumeOf(const std::string& windowsFolder);
std::string DriveRootOf(const std::string& currentDirectory);

}  // namespace engine
