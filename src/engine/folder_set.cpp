/*
 * Fills a FolderSet from the machine in two passes. LoadBaseFolders takes the Windows, system,
 * temp and current folders, none of which depends on a choice. LoadUserFolders then picks each
 * shell folder for the all-users or per-user mode, reads the Program Files folders from the
 * registry with an environment fallback, and takes the user and organisation names. Registry
 * texts, the environment fallback and the user name go through Bounded, so each fits the reader's
 * buffer and any cut is logged. LoadMachineFolders runs both passes, in that order, into a fresh
 * set.
 */
#include "engine/folder_set.h"

#include "platform/shell.h"
#include "platform/windows_text.h"

namespace engine {

namespace {

// Ends with a backslash and the NT key does not; each is passed whole as the key, with the value
// name given apart.
const char kCurrentVersionKey[] = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\";
const char kNtCurrentVersionKey[] = "Software\\Microsoft\\Windows NT\\CurrentVersion";

// A value longer than the reader's buffer is cut, and the cut is reported.
std::string Bounded(std::string value, size_t limit, const char* what, const Logger& log) {
  if (value.size() > limit) {
    Log(log, std::string(what) + " longer than " + std::to_string(limit) + " bytes, cut");
    value.resize(limit);
  }
  return value;
}

// Reads from the local-machine root only; the value name doubles as the label in the cut message.
std::string RegistryText(platform::Registry& registry, const char* key, const char* name,
                         const Logger& log) {
  return Bounded(registry.GetString(platform::RegRoot::kLocalMachine, key, name), kMaxValueLength,
                 name, log);
}

// A failed lookup gives an empty string, which every caller treats as "no folder".
std::string ShellFolder(const platform::Shell& shell, int csidl) {
  std::string path;
  if (!shell.SpecialFolder(csidl, &path)) return std::string();
  return path;
}

// All users take the common folder. A system without common folders (the
// 98 family) would leave the value empty and send shortcuts to the root of
// the setup drive, so the user's own folder stands in for it.
std::string PickFolder(const platform::Shell& shell, bool allUsers, int common, int perUser,
                       const Logger& log) {
  if (allUsers) {
    std::string path = ShellFolder(shell, common);
    if (!path.empty()) return path;
    // Tried only when the common folder came back empty. The fallback is logged only when it found
    // a path, so an empty result means neither folder exists.
    path = ShellFolder(shell, perUser);
    if (!path.empty())
      Log(log, "no all-users folder " + std::to_string(common) + ", using " + path);
    return path;
  }
  return ShellFolder(shell, perUser);
}

}  // namespace

std::string VolumeOf(const std::string& windowsFolder) {
  // The drive letter and colon: "C:\WINDOWS" gives "C:". A shorter string comes back unchanged,
  // since substr clamps the count.
  return windowsFolder.substr(0, 2);
}

std::string DriveRootOf(const std::string& currentDirectory) {
  // With no backslash, find gives npos and the whole text is kept before the backslash is added:
  // "D:" gives "D:\".
  return currentDirectory.substr(0, currentDirectory.find('\\')) + "\\";
}

void LoadBaseFolders(platform::Platform& platform, FolderSet& f) {
  f.windowsFolder = platform.system.WindowsDirectory();
  f.windowsVolume = VolumeOf(f.windowsFolder);
  f.tempFolder = platform::WithBackslash(platform.system.TempPath());
  f.currentDirectory = platform::WithBackslash(platform.files.CurrentDirectory());
  f.currentDrive = DriveRootOf(f.currentDirectory);
  f.systemFolder = platform::WithBackslash(platform.system.SystemDirectory());
}

void LoadUserFolders(platform::Platform& platform, bool allUsers, FolderSet& f,
                     FolderLoadReport* report, const Logger& log) {
  using namespace platform;
  FolderLoadReport local;
  FolderLoadReport& r = report ? *report : local;
  // Reset even when the caller passed a report, so flags from an earlier load never carry over;
  // with a null report the flags go to a local and are dropped.
  r = FolderLoadReport();

  const Shell& shell = platform.shell;
  f.favorites = PickFolder(shell, allUsers, kCsidlCommonFavorites, kCsidlFavorites, log);
  f.myPictures = PickFolder(shell, allUsers, kCsidlCommonPictures, kCsidlMyPictures, log);
  f.programsMenu = PickFolder(shell, allUsers, kCsidlCommonPrograms, kCsidlPrograms, log);
  // Send To, Fonts and Personal have no common variant here and are always the user's own,
  // whatever allUsers says.
  f.sendTo = ShellFolder(shell, kCsidlSendTo);
  f.fonts = ShellFolder(shell, kCsidlFonts);
  f.appData = PickFolder(shell, allUsers, kCsidlCommonAppData, kCsidlAppData, log);
  f.personal = ShellFolder(shell, kCsidlPersonal);
  f.startUp = PickFolder(shell, allUsers, kCsidlCommonStartup, kCsidlStartup, log);
  f.startMenu = PickFolder(shell, allUsers, kCsidlCommonStartMenu, kCsidlStartMenu, log);
  f.desktop =
      PickFolder(shell, allUsers, kCsidlCommonDesktopDirectory, kCsidlDesktopDirectory, log);

  f.programFiles = RegistryText(platform.registry, kCurrentVersionKey, "ProgramFilesDir", log);
  f.commonFiles = RegistryText(platform.registry, kCurrentVersionKey, "CommonFilesDir", log);
  // Only Program Files has a fallback; Common Files stays empty when the registry lacks it. The
  // environment value is cut to the same limit as the registry ones.
  if (f.programFiles.empty()) {
    r.noProgramFilesRegistryValue = true;
    f.programFiles = Bounded(platform.system.GetEnvironment("PROGRAMFILES").value_or(""),
                             kMaxValueLength, "PROGRAMFILES", log);
    if (f.programFiles.empty()) {
      r.noProgramFiles = true;
      Log(log, "no Program Files folder");
    }
  }

  // Cut to 149 bytes, one short of the 150 the reader is given.
  f.userName = Bounded(platform.system.UserName(), kMaxUserNameLength, "user name", log);
  f.companyName =
      RegistryText(platform.registry, kNtCurrentVersionKey, "RegisteredOrganization", log);
}

FolderSet LoadMachineFolders(platform::Platform& platform, bool allUsers, FolderLoadReport* report,
                             const Logger& log) {
  FolderSet f;
  LoadBaseFolders(platform, f);
  LoadUserFolders(platform, allUsers, f, report, log);
  return f;
}

}  // namespace engine
