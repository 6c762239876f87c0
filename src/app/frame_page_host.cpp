/*
 * Serves the frame's pages by reading and writing the run's shared state. The script file,
 * folders, customer details, install folder, setup type, launch choices and feature states all
 * live in RunContext, so a value one page sets is seen by later pages, by the macros and by
 * Finish. Password checks and the chosen language are passed on to the setup steps.
 */
#include "app/frame_page_host.h"

#include "app/features.h"

namespace app {

std::string FramePageHost::ScriptFile() const {
  return run_.state.scriptFile;
}
std::string FramePageHost::SetupFolder() const {
  return run_.folders.currentDirectory;
}
std::string FramePageHost::WindowsFolder() const {
  return run_.folders.windowsFolder;
}
bool FramePageHost::DiskImageMedia() const {
  return run_.state.diskImageMedia == kSet;
}
bool FramePageHost::CancelConfirmed() const {
  return run_.state.cancelConfirmed == kSet;
}
bool FramePageHost::InstallationFailed() const {
  // The run counts as failed when a cancel was confirmed, when it skipped to the end, or when the
  // outcome records no installation.
  return CancelConfirmed() || run_.state.skipToEnd == kSet || !run_.outcome.installed();
}

std::string FramePageHost::UserName() const {
  return run_.folders.userName;
}
std::string FramePageHost::CompanyName() const {
  return run_.folders.companyName;
}
void FramePageHost::SetUserInfo(const std::string& userName, const std::string& company) {
  // <UserName> and <CompanyName> stand for what the customer accepted.
  run_.folders.userName = userName;
  run_.folders.companyName = company;
}
bool FramePageHost::AllUsers() const {
  // Only kClear turns this off; every other value counts as all users.
  return run_.state.product.allUsers != kClear;
}
bool FramePageHost::PrefillCustomer() const {
  // Only kSet turns prefilling on.
  return run_.state.product.prefillCustomer == kSet;
}
std::string FramePageHost::UserInfoRoot() const {
  return run_.state.product.userInfoRoot;
}
std::string FramePageHost::UserInfoKey() const {
  return run_.state.product.userInfoKey;
}

std::string FramePageHost::InstallFolder() const {
  return run_.folders.installDir;
}
void FramePageHost::SetInstallFolder(const std::string& folder) {
  // Stored as given; file-action library calls and later pages receive this folder from
  // RunContext.
  run_.folders.installDir = folder;
}

int FramePageHost::SetupTypeChoice() const {
  return run_.state.setupTypeChoice;
}
void FramePageHost::SetSetupType(int choice) {
  run_.state.setupTypeChoice = choice;
}

bool FramePageHost::LaunchFileOffered() const {
  return run_.state.product.launchProgramBox == kSet;
}
bool FramePageHost::LaunchReadmeOffered() const {
  return run_.state.product.showReadmeBox == kSet;
}
int32_t FramePageHost::LaunchFile() const {
  // Finish starts the program only when this value equals kSet.
  return run_.state.launchProgramChosen;
}
void FramePageHost::SetLaunchFile(int32_t value) {
  run_.state.launchProgramChosen = value;
}
int32_t FramePageHost::LaunchReadme() const {
  // Finish opens the readme only when this value equals kSet.
  return run_.state.showReadmeChosen;
}
void FramePageHost::SetLaunchReadme(int32_t value) {
  run_.state.showReadmeChosen = value;
}

std::vector<std::string> FramePageHost::FeatureTreeItems() const {
  // Read from the script each time it is asked for, and capped at 100 items.
  return ReadFeatureTreeItems(run_.platform.profile, run_.state.scriptFile, run_.Logger());
}
std::string FramePageHost::FeatureDescription(const std::string& name) const {
  // The description is found by the feature's position in the table, which matches its FeatureName
  // index because LoadFeatures adds in script order; an unknown name gives empty text.
  const auto& features = run_.features.features();
  for (size_t i = 0; i < features.size(); ++i)
    if (features[i].name == name)
      return ReadFeatureDescription(run_.platform.profile, run_.state.scriptFile,
                                    static_cast<int>(i));
  return {};
}
int FramePageHost::FeatureState(const std::string& name) const {
  return run_.features.GetFeatureState(name);
}
// Only the last feature with this name changes; a name the table lacks changes nothing.
void FramePageHost::SetFeatureState(const std::string& name, int state) {
  run_.features.SetFeatureState(name, state);
}

pages::PasswordVerdict FramePageHost::VerifyPassword(pages::CImageWindow& page) {
  return steps_.VerifyPassword(page);
}

void FramePageHost::ApplyLanguage(const std::string& languageFile) {
  steps_.ApplyChosenLanguage(languageFile);
}

}  // namespace app
