#include "app/setup_data.h"

#include <cstdlib>

#include "container/engine_key.h"
#include "platform/shell.h"
#include "platform/windows_text.h"

namespace app {

using ::platform::WithBackslash;

namespace {

constexpr uint32_t kValueSize = 255;
const char kNoProgramFiles[] = "You don't have permission to run setup in this computer...";
// A Harbor Meeting package on a machine without the Program Files value
// installs to a fixed folder unless its script says otherwise.
const char kHarborMeeting[] = "Harbor Meeting";

// CSIDL values with no macro of their own.
constexpr int kCsidlCommonDocuments = 46;
constexpr int kCsidlMyMusic = 13;
constexpr int kCsidlCommonMusic = 53;

std::string Folder(platform::Platform& platform, int csidl) {
  std::string path;
  return platform.shell.SpecialFolder(csidl, &path) ? path : std::string();
}

}  // namespace

int LoadScriptFiles(platform::Platform& platform, SetupState& state,
                    container::CRijndaelFILE& cipher) {
  state.runFolder = state.tempFolder + state.runFolderName;
  platform.files.MakeDirectory(state.runFolder);  // an existing folder is fine
  state.runFolder += "\\";
  InitEngineKey(cipher);
  state.scriptFile = state.runFolder + "setup.inf";
  if (!platform.files.Exists(state.setupFolder + "setup.nsx")) return 0;
  cipher.DecryptContainer(state.setupFolder + "setup.nsx", state.scriptFile);
  state.dataScriptFile = state.runFolder + "data.inf";
  if (!platform.files.Exists(state.setupFolder + "data.nsx")) return 0;
  cipher.DecryptContainer(state.setupFolder + "data.nsx", state.dataScriptFile);
  return 1;
}

void DecryptPayloadArchive(platform::Platform& platform, SetupState& state,
                           container::CRijndaelFILE& cipher) {
  if (!platform.files.Exists(state.setupFolder + "file1.tar")) return;
  state.decryptedPayload = kSet;
  InitEngineKey(cipher);
  cipher.DecryptContainer(state.setupFolder + "file1.tar", state.tempFolder + "file1.cab");
}

void ReadSystemFolders(platform::Platform& platform, SetupState& state, engine::FolderSet& folders,
                       const engine::Logger& log) {
  const std::string& script = state.scriptFile;
  state.product.allUsers =
      platform.profile.Read(script, "APPINFO", "a8", kValueSize) == "Per-User" ? kClear : kSet;
  bool all = state.product.allUsers == kSet;
  engine::FolderLoadReport report;
  folders = engine::LoadMachineFolders(platform, all, &report, log);
  ShellFolders& f = state.shell;
  f.favorites = folders.favorites;
  f.sharedDocuments = Folder(platform, kCsidlCommonDocuments);
  f.pictures = folders.myPictures;
  f.programs = folders.programsMenu;
  f.music = Folder(platform, all ? kCsidlCommonMusic : kCsidlMyMusic);
  f.sendTo = folders.sendTo;
  f.fonts = folders.fonts;
  f.appData = folders.appData;
  f.documents = folders.personal;
  f.startup = folders.startUp;
  f.startMenu = folders.startMenu;
  f.desktop = folders.desktop;

  state.programFilesFolder = folders.programFiles;
  state.commonFilesFolder = folders.commonFiles;
  state.noProgramFilesValue = report.noProgramFilesRegistryValue ? kSet : kClear;
  if (report.noProgramFiles) {
    platform.ui.ShowMessageBox(kNoProgramFiles, "", platform::kMbOk);
    state.noProgramFilesFolder = kSet;
  }
  state.userName = folders.userName;

  std::string build = platform.profile.Read(script, "BUILDING", "CURRENTBUILD", kValueSize);
  state.splitBuild = build == "Split Files" ? kSet : kClear;
  state.diskImageMedia =
      platform.files.IsDirectory(state.setupFolder + "DiskImage1") || state.splitBuild == kSet
          ? kSet
          : kClear;
}

void ReadProductSettings(platform::Platform& platform, SetupState& state,
                         engine::FolderSet& folders, const Expander& expand) {
  const std::string& script = state.scriptFile;
  auto read = [&](const char* section, const char* key) {
    return platform.profile.Read(script, section, key, kValueSize);
  };
  ProductSettings& p = state.product;
  p.productName = folders.productName = read("APPINFO", "a1");
  p.openProgramFolder = read("APPINFO", "a9") == "Yes" ? kSet : kClear;
  p.publisher = folders.publisher = read("APPINFO", "a19");
  p.productVersion = folders.productVersion = read("APPINFO", "a2");
  p.companyName = folders.companyName;
  if (p.productName == kHarborMeeting && state.noProgramFilesValue == kSet) {
    p.installDir = p.publishedInstallDir = folders.installDir = "C:\\Harbor Meeting";
  }
  p.installDir = WithBackslash(expand(read("APPINFO", "a4")));
  p.publishedInstallDir = folders.installDir = folders.defaultInstallDir = p.installDir;
  p.language = read("APPINFO", "Language");
  p.languagePage = p.language;
  p.packedSupportFiles = read("BUILDING", "4") == "Yes" ? kSet : kClear;
  p.productCode = folders.productCode = read("APPINFO", "a3");
  p.runAfterFinish = read("DIALOGLIST", "CT10");
  p.runParameters = read("DIALOGLIST", "CT11");
  // Expanded at Finish: by then the pages may have moved <InstallDir>.
  p.readmeFile = read("DIALOGLIST", "CT13");
  p.launchProgramBox = read("DIALOGLIST", "CT9") != "No" ? kSet : kClear;
  p.showReadmeBox = read("DIALOGLIST", "CT12") != "No" ? kSet : kClear;
  state.previewMode = std::atoi(read("APPINFO", "PREVIEW").c_str()) == 255 ? kSet : kClear;
  state.hiddenRun = read("BUILDING", "2") == "Yes" ? kSet : kClear;
  p.userInfoRoot = read("DIALOGLIST", "CT17");
  p.userInfoKey = read("DIALOGLIST", "CT18");
  p.prefillCustomer = read("DIALOGLIST", "CT19") == "Yes" ? kSet : kClear;
  p.restartRequired = read("DIALOGLIST", "CT14") == "Yes" ? kSet : kClear;
}

std::string ResolveResourceDir(const SetupState& state, const std::string& path,
                               const Expander& expand) {
  const std::string token = "<ResourceDir>";
  if (path.find(token) == std::string::npos) return path;
  std::string rest = path;
  for (size_t at; (at = rest.find(token)) != std::string::npos;) rest.erase(at, token.size());
  if (state.product.packedSupportFiles == kSet)
    return expand("<TempFolder>\\" + state.runFolderName + "\\" + rest);
  return state.setupFolder + "DiskImage1" + rest;
}

archive::CompressMedia PayloadMedia(const SetupState& state) {
  archive::CompressMedia media;
  media.setupFolder = state.setupFolder;
  media.tempFolder = state.tempFolder;
  media.runFolder = state.runFolder;
  media.installFolder = state.product.publishedInstallDir;
  media.splitBuild = state.splitBuild;
  media.decryptedPayload = state.decryptedPayload;
  return media;
}

}  // namespace app
