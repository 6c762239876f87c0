// The run state the main frame owns for the whole process: folders, script
// paths, product settings and the process-wide flags. Pages, the engine and
// the workers read it; the engine gets its own copy when the installation
// starts.
#pragma once

#include <cstdint>
#include <string>

namespace app {

// Flags hold 255 when set and 0 when clear; a few use other values.
constexpr int32_t kSet = 255;
constexpr int32_t kClear = 0;
constexpr int32_t kHiddenRunStarted = 333;

// Shell folders read at start-up, each without a trailing backslash.
struct ShellFolders {
  std::string favorites, sharedDocuments, pictures, programs, music, sendTo, fonts, appData,
      documents, startup, startMenu, desktop;
};

// The product settings of the main script.
struct ProductSettings {
  std::string productName;              // APPINFO a1
  int32_t openProgramFolder = kClear;   // APPINFO a9 "Yes"
  std::string publisher;                // APPINFO a19
  std::string productVersion;           // APPINFO a2
  std::string companyName;              // RegisteredOrganization, until the customer page
  std::string installDir;               // APPINFO a4 expanded, ends with a backslash
  std::string publishedInstallDir;      // the copy the destination page changes
  int32_t allUsers = kSet;              // APPINFO a8: clear only for "Per-User"
  std::string language;                 // APPINFO Language
  std::string languagePage;             // the copy the language pages use
  int32_t packedSupportFiles = kClear;  // BUILDING 4 "Yes"
  std::string productCode;              // APPINFO a3
  std::string runAfterFinish;           // DIALOGLIST CT10
  std::string runParameters;            // DIALOGLIST CT11
  std::string readmeFile;               // DIALOGLIST CT13, expanded at Finish
  int32_t launchProgramBox = kSet;      // DIALOGLIST CT9 other than "No"
  int32_t showReadmeBox = kSet;         // DIALOGLIST CT12 other than "No"
  std::string userInfoRoot;             // DIALOGLIST CT17
  std::string userInfoKey;              // DIALOGLIST CT18
  int32_t prefillCustomer = kClear;     // DIALOGLIST CT19 "Yes"
  int32_t restartRequired = kClear;     // DIALOGLIST CT14 "Yes"
};

struct SetupState {
  // Folders (trailing backslash unless noted).
  std::string windowsFolder;  // as the system gives it, no backslash added
  std::string windowsDrive;   // "C:"
  std::string tempFolder;
  std::string setupFolder;
  std::string setupDriveRoot;
  std::string systemFolder;
  std::string themeFolder;
  std::string languageFile;
  std::string runFolderName;  // "qn%H%M%S"
  std::string runFolder;
  std::string scriptFile;      // run folder + "setup.inf"
  std::string dataScriptFile;  // run folder + "data.inf"
  ShellFolders shell;
  std::string programFilesFolder;
  std::string commonFilesFolder;
  std::string userName;

  ProductSettings product;

  // Process-wide flags.
  int32_t previewMode = kClear;
  int32_t skipToEnd = -1;
  int32_t mergeModulesPending = kClear;
  int32_t splashShown = kClear;
  int32_t splashDone = kClear;
  int32_t splashRelease = kClear;
  int32_t closing = kClear;
  int32_t diskImageMedia = kClear;
  int32_t splitBuild = kClear;
  int32_t decryptedPayload = kClear;
  int32_t hiddenRun = kClear;
  int32_t noProgramFilesValue = kClear;
  int32_t noProgramFilesFolder = kClear;
  int32_t setupTypeChoice = -1;
  int32_t minimalChosen = kClear;         // 255 while the chosen setup type is minimal
  int32_t finishActionsPending = kClear;  // file actions bound to Finish keep the run folder
  int32_t launchProgramChosen = kClear;
  int32_t showReadmeChosen = kClear;
  int32_t fileActionCount = 0;
  int32_t featureCount = 0;
  int32_t currentPageIndex = -1;
  int32_t userCancelled = kClear;    // 1 once the user confirmed cancelling
  int32_t cancelConfirmed = kClear;  // 255 at the same moment
};

}  // namespace app
