// The run's own state: its folders and script paths, the product settings
// of the main script and the process-wide flags. The machine folders, the
// product's identity, the user and the installation folder are the macro
// values' (engine::FolderSet), which the run context holds beside this.
#pragma once

#include <cstdint>
#include <string>

#include "platform/run_flags.h"

namespace app {

// Flags hold 255 when set and 0 when clear; a few use other values.
using platform::kClear;
using platform::kSet;
constexpr int32_t kHiddenRunStarted = 333;

// The shell folders that have no macro of their own (the others are in the
// folder set), each without a trailing backslash.
struct ShellFolders {
  std::string sharedDocuments, music;
};

// The product settings of the main script.
struct ProductSettings {
  int32_t openProgramFolder = kClear;   // APPINFO a9 "Yes"
  int32_t allUsers = kSet;              // APPINFO a8: clear only for "Per-User"
  std::string language;                 // APPINFO Language
  std::string languagePage;             // the copy the language pages use
  int32_t packedSupportFiles = kClear;  // BUILDING 4 "Yes"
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
  // Folders of the run (trailing backslash).
  std::string themeFolder;
  std::string languageFile;
  std::string runFolderName;  // "qn%H%M%S"
  std::string runFolder;
  std::string scriptFile;      // run folder + "setup.inf"
  std::string dataScriptFile;  // run folder + "data.inf"
  ShellFolders shell;

  ProductSettings product;
  // The running release as scripts name it ("XP", "VIS", ...), or empty.
  std::string osName;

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
  int32_t finishActionsPending = kClear;  // file actions bound to Finish keep the run folder
  int32_t keepTemporaryFiles = kClear;    // file actions may use the unpacked files
  int32_t launchProgramChosen = kClear;
  int32_t showReadmeChosen = kClear;
  int32_t fileActionCount = 0;
  int32_t currentPageIndex = -1;
  int32_t userCancelled = kClear;    // 1 once the user confirmed cancelling
  int32_t cancelConfirmed = kClear;  // 255 at the same moment
};

}  // namespace app
