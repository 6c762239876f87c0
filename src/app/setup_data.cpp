/*
 * Reads the setup's own data into the run state in stages. LoadScriptFiles decrypts the scripts
 * into a run folder under the temporary folder. ReadSystemFolders and ReadProductSettings then
 * read from the decrypted main script, so scriptFile must be set first. DecryptPayloadArchive and
 * ResolveResourceDir place the payload and the support files by flags set in these stages. Script
 * values are read through a 255-byte value buffer.
 */
#include "app/setup_data.h"

#include <cstdlib>

#include "container/engine_key.h"
#include "engine/harbor_meeting.h"
#include "platform/shell.h"
#include "platform/windows_text.h"

namespace app {

using ::platform::WithBackslash;

namespace {

constexpr uint32_t kValueSize = 255;
const char kNoProgramFiles[] = "You don't have permission to run setup in this computer...";

// CSIDL values with no macro of their own.
constexpr int kCsidlCommonDocuments = 46;
constexpr int kCsidlMyMusic = 13;
constexpr int kCsidlCommonMusic = 53;

// Empty when the shell cannot resolve the folder, so the state field is left empty rather than the
// run stopping.
std::string Folder(platform::Platform& platform, int csidl) {
  std::string path;
  return platform.shell.SpecialFolder(csidl, &path) ? path : std::string();
}

}  // namespace

int LoadScriptFiles(RunContext& run, container::CRijndaelFILE& cipher) {
  platform::Files& files = run.platform.files;
  SetupState& state = run.state;
  const std::string& setupFolder = run.folders.currentDirectory;
  // runFolderName is set by PrepareRunFolders. The folder is created without a trailing backslash,
  // and the backslash is added afterwards so that later paths are plain appends.
  state.runFolder = run.folders.tempFolder + state.runFolderName;
  files.MakeDirectory(state.runFolder);  // an existing folder is fine
  state.runFolder += "\\";
  InitEngineKey(cipher);
  state.scriptFile = state.runFolder + "setup.inf";
  // Both early returns come before any decryption. A missing setup.nsx leaves dataScriptFile
  // unset, even though scriptFile already names setup.inf.
  if (!files.Exists(setupFolder + "setup.nsx")) return 0;
  cipher.DecryptContainer(setupFolder + "setup.nsx", state.scriptFile);
  state.dataScriptFile = state.runFolder + "data.inf";
  if (!files.Exists(setupFolder + "data.nsx")) return 0;
  cipher.DecryptContainer(setupFolder + "data.nsx", state.dataScriptFile);
  return 1;
}

void DecryptPayloadArchive(RunContext& run, container::CRijndaelFILE& cipher) {
  const std::string archive = run.folders.currentDirectory + "file1.tar";
  if (!run.platform.files.Exists(archive)) return;
  // The flag tells PayloadMedia that a decrypted cabinet is expected in the temporary folder.
  run.state.decryptedPayload = kSet;
  InitEngineKey(cipher);
  cipher.DecryptContainer(archive, run.folders.tempFolder + "file1.cab");
}

void ReadSystemFolders(RunContext& run) {
  platform::Platform& platform = run.platform;
  SetupState& state = run.state;
  const std::string& script = state.scriptFile;
  // Only the exact value "Per-User" selects a per-user install; any other value, an empty one
  // included, means all users.
  state.product.allUsers =
      platform.profile.Read(script, "APPINFO", "a8", kValueSize) == "Per-User" ? kClear : kSet;
  bool all = state.product.allUsers == kSet;
  engine::FolderLoadReport report;
  // The all-users choice decides between the common and the per-user shell folders; the music
  // folder below follows the same choice.
  engine::LoadUserFolders(platform, all, run.folders, &report, run.Logger());
  state.shell.sharedDocuments = Folder(platform, kCsidlCommonDocuments);
  state.shell.music = Folder(platform, all ? kCsidlCommonMusic : kCsidlMyMusic);

  // The registry flag is recorded in every case. The message box and noProgramFilesFolder come
  // only when the report says noProgramFiles.
  state.noProgramFilesValue = report.noProgramFilesRegistryValue ? kSet : kClear;
  if (report.noProgramFiles) {
    platform.ui.ShowMessageBox(kNoProgramFiles, "", platform::kMbOk);
    state.noProgramFilesFolder = kSet;
  }

  std::string build = platform.profile.Read(script, "BUILDING", "CURRENTBUILD", kValueSize);
  state.splitBuild = build == "Split Files" ? kSet : kClear;
  // A split build counts as disk-image media even when there is no DiskImage1 folder.
  state.diskImageMedia = platform.files.IsDirectory(run.folders.currentDirectory + "DiskImage1") ||
                                 state.splitBuild == kSet
                             ? kSet
                             : kClear;
}

void ReadProductSettings(RunContext& run) {
  SetupState& state = run.state;
  engine::FolderSet& folders = run.folders;
  auto read = [&](const char* section, const char* key) {
    return run.platform.profile.Read(state.scriptFile, section, key, kValueSize);
  };
  ProductSettings& p = state.product;
  folders.productName = read("APPINFO", "a1");
  p.openProgramFolder = read("APPINFO", "a9") == "Yes" ? kSet : kClear;
  folders.publisher = read("APPINFO", "a19");
  folders.productVersion = read("APPINFO", "a2");
  // The fixed folder is in place while a4 is expanded, so an a4 that names
  // <InstallDir> sees it.
  if (engine::UsesHarborMeetingFolder(folders.productName, state.noProgramFilesValue == kSet))
    folders.installDir = engine::kHarborMeetingFolder;
  // installDir and defaultInstallDir get the same expanded value with a trailing backslash. Pages
  // may later change installDir, while defaultInstallDir keeps the value the script gave.
  folders.installDir = folders.defaultInstallDir =
      WithBackslash(run.ExpandMacros(read("APPINFO", "a4")));
  p.language = read("APPINFO", "Language");
  p.languagePage = p.language;
  p.packedSupportFiles = read("BUILDING", "4") == "Yes" ? kSet : kClear;
  folders.productCode = read("APPINFO", "a3");
  p.runAfterFinish = read("DIALOGLIST", "CT10");
  p.runParameters = read("DIALOGLIST", "CT11");
  // Expanded at Finish: by then the pages may have moved <InstallDir>.
  p.readmeFile = read("DIALOGLIST", "CT13");
  // CT9 and CT12 default to on, so only "No" turns these boxes off; the other flags need an exact
  // "Yes".
  p.launchProgramBox = read("DIALOGLIST", "CT9") != "No" ? kSet : kClear;
  p.showReadmeBox = read("DIALOGLIST", "CT12") != "No" ? kSet : kClear;
  // atoi gives 0 for an empty or non-numeric value, so such a value leaves preview mode clear.
  state.previewMode = std::atoi(read("APPINFO", "PREVIEW").c_str()) == 255 ? kSet : kClear;
  state.hiddenRun = read("BUILDING", "2") == "Yes" ? kSet : kClear;
  p.userInfoRoot = read("DIALOGLIST", "CT17");
  p.userInfoKey = read("DIALOGLIST", "CT18");
  p.prefillCustomer = read("DIALOGLIST", "CT19") == "Yes" ? kSet : kClear;
  p.restartRequired = read("DIALOGLIST", "CT14") == "Yes" ? kSet : kClear;
}

std::string ResolveResourceDir(const RunContext& run, const std::string& path) {
  const std::string token = "<ResourceDir>";
  // A path without the token comes back unchanged.
  if (path.find(token) == std::string::npos) return path;
  std::string rest = path;
  // Every occurrence of the token is removed, and the rest of the path is appended directly to the
  // chosen folder.
  for (size_t at; (at = rest.find(token)) != std::string::npos;) rest.erase(at, token.size());
  // Packed support files lie in the run folder under the temporary folder, which is reached
  // through the expansion of <TempFolder>.
  if (run.state.product.packedSupportFiles == kSet)
    return run.ExpandMacros("<TempFolder>\\" + run.state.runFolderName + "\\" + rest);
  // With currentDirectory "C:\Setup\", the path "<ResourceDir>\a.bmp" gives
  // "C:\Setup\DiskImage1\a.bmp".
  return run.folders.currentDirectory + "DiskImage1" + rest;
}

}  // namespace app
