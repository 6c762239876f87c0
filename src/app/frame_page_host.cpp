#include "app/frame_page_host.h"

#include "app/features.h"
#include "app/main_frame.h"

namespace app {

std::string FramePageHost::ScriptFile() const {
  return frame_.state().scriptFile;
}
std::string FramePageHost::SetupFolder() const {
  return frame_.state().setupFolder;
}
std::string FramePageHost::WindowsFolder() const {
  return frame_.state().windowsFolder;
}
bool FramePageHost::DiskImageMedia() const {
  return frame_.state().diskImageMedia == kSet;
}
bool FramePageHost::CancelConfirmed() const {
  return frame_.state().cancelConfirmed == kSet;
}

std::string FramePageHost::UserName() const {
  return frame_.state().userName;
}
std::string FramePageHost::CompanyName() const {
  return frame_.state().product.companyName;
}
void FramePageHost::SetUserInfo(const std::string& userName, const std::string& company) {
  SetupState& s = frame_.state();
  s.userName = userName;
  s.product.companyName = company;
  // <UserName> and <CompanyName> stand for what the customer accepted.
  frame_.folders().userName = userName;
  frame_.folders().companyName = company;
}
bool FramePageHost::AllUsers() const {
  return frame_.state().product.allUsers != kClear;
}
bool FramePageHost::PrefillCustomer() const {
  return frame_.state().product.prefillCustomer == kSet;
}
std::string FramePageHost::UserInfoRoot() const {
  return frame_.state().product.userInfoRoot;
}
std::string FramePageHost::UserInfoKey() const {
  return frame_.state().product.userInfoKey;
}

std::string FramePageHost::InstallFolder() const {
  return frame_.state().product.publishedInstallDir;
}
void FramePageHost::SetInstallFolder(const std::string& folder) {
  frame_.state().product.publishedInstallDir = folder;
  frame_.folders().installDir = folder;
}

int FramePageHost::SetupTypeChoice() const {
  return frame_.state().setupTypeChoice;
}
void FramePageHost::SetSetupType(int choice) {
  frame_.state().setupTypeChoice = choice;
  frame_.state().minimalChosen = choice == kSetupTypeMinimal ? kSet : kClear;
}

bool FramePageHost::LaunchFileOffered() const {
  return frame_.state().product.launchProgramBox == kSet;
}
bool FramePageHost::LaunchReadmeOffered() const {
  return frame_.state().product.showReadmeBox == kSet;
}
int32_t FramePageHost::LaunchFile() const {
  return frame_.state().launchProgramChosen;
}
void FramePageHost::SetLaunchFile(int32_t value) {
  frame_.state().launchProgramChosen = value;
}
int32_t FramePageHost::LaunchReadme() const {
  return frame_.state().showReadmeChosen;
}
void FramePageHost::SetLaunchReadme(int32_t value) {
  frame_.state().showReadmeChosen = value;
}

std::vector<std::string> FramePageHost::FeatureTreeItems() const {
  return ReadFeatureTreeItems(frame_.platform().profile, frame_.state().scriptFile,
                              [this](const std::string& text) { frame_.LogEvent(text); });
}
std::string FramePageHost::FeatureDescription(const std::string& name) const {
  const auto& features = frame_.features().features();
  for (size_t i = 0; i < features.size(); ++i)
    if (features[i].name == name)
      return ReadFeatureDescription(frame_.platform().profile, frame_.state().scriptFile,
                                    static_cast<int>(i));
  return {};
}
int FramePageHost::FeatureState(const std::string& name) const {
  return frame_.features().GetFeatureState(name);
}
void FramePageHost::SetFeatureState(const std::string& name, int state) {
  frame_.features().SetFeatureState(name, state);
}

pages::PasswordVerdict FramePageHost::VerifyPassword(pages::CImageWindow&) {
  // The setup password step is not part of this build: the page cannot be
  // reached, and a check that cannot decide changes nothing.
  frame_.LogEvent("VerifyPassword: no password step in this build");
  return pages::PasswordVerdict::kEmpty;
}

void FramePageHost::ApplyLanguage(const std::string& languageFile) {
  frame_.state().languageFile = languageFile;
  frame_.LogEvent("Language: " + languageFile);
}

}  // namespace app
