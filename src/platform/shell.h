// The shell: special folders, links, opening documents and the folder
// browser.
#pragma once

#include <functional>
#include <optional>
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

// What a shell link (.lnk) records.
struct ShellLinkData {
  std::string target;
  std::string arguments;
  std::string workingFolder;
  std::string description;
  std::string iconPath;  // empty: no icon location
  int iconIndex = 0;
  int showCommand = 0;  // 0 keeps the default (normal); 3 maximised, 7 minimised
};

// What the folder browser shows.
struct FolderBrowseRequest {
  std::string caption;
  std::string prompt;
  std::string initialFolder;  // empty: the current directory
};
// Judges the path in the browser's path field when the user presses OK:
// true accepts it and closes the browser, false keeps the browser open.
using FolderValidator = std::function<bool(const std::string& path)>;

// Types a path into the folder browser on behalf of the user (a script);
// nothing presses Cancel.
using FolderAnswerer = std::function<std::optional<std::string>(const FolderBrowseRequest&)>;

// The folder browser driven by an answerer instead of a user: each path is
// judged as OK judges it, and a refused one keeps the browser open for the
// next answer; after `maxAttempts` refusals the browser is cancelled.
std::optional<std::string> AnswerFolderBrowser(const FolderAnswerer& answerer,
                                               const FolderBrowseRequest& request,
                                               const FolderValidator& validator, int maxAttempts);

class Shell {
 public:
  virtual ~Shell() = default;

  // A shell link at linkPath, written through the system's link object.
  virtual bool CreateShellLink(const std::string& linkPath, const ShellLinkData& link) = 0;
  // An internet shortcut (.url) pointing at url.
  virtual bool CreateInternetShortcut(const std::string& path, const std::string& url) = 0;
  // ShellExecute with the default verb; false when it fails.
  virtual bool Execute(const std::string& verb, const std::string& file,
                       const std::string& parameters, const std::string& folder, int show) = 0;
  // AddFontResource; the caller broadcasts the change once with
  // NotifyFontChange.
  virtual bool RegisterFontResource(const std::string& fontPath) = 0;
  virtual void NotifyFontChange() = 0;
  // SHGetSpecialFolderLocation + SHGetPathFromIDList: the folder's path with
  // no trailing backslash, or false when the system has no such folder.
  virtual bool SpecialFolder(int csidl, std::string* path) const = 0;
  // The system folder browser with an editable path field, modal. The
  // accepted path, or nothing when the user cancelled.
  virtual std::optional<std::string> BrowseForFolder(const FolderBrowseRequest& request,
                                                     const FolderValidator& validator) = 0;
};

}  // namespace platform
