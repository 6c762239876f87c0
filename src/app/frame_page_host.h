// The standard pages' view of the run context.
#pragma once

#include "app/run_context.h"
#include "pages/standard_page_host.h"

namespace app {

// The start steps that the password and language pages continue.
class StartSteps {
 public:
  // Virtual so that an implementation deleted through a StartSteps pointer runs its own
  // destructor.
  virtual ~StartSteps() = default;
  // Gets the page rather than the typed text, so the implementation reads the entry from the page
  // itself.
  virtual pages::PasswordVerdict VerifyPassword(pages::CImageWindow& page) = 0;
  virtual void ApplyChosenLanguage(const std::string& languageFile) = 0;
};

// Answers the standard pages' host calls from a run context and a set of start steps that it
// borrows; it owns neither, so both must outlive it.
class FramePageHost : public pages::IStandardPageHost {
 public:
  // Stores only the two references; the constructor reads nothing from either object.
  FramePageHost(RunContext& run, StartSteps& steps) : run_(run), steps_(steps) {}

  std::string ScriptFile() const override;
  std::string SetupFolder() const override;
  std::string WindowsFolder() const override;
  bool DiskImageMedia() const override;
  bool CancelConfirmed() const override;
  bool InstallationFailed() const override;

  std::string UserName() const override;
  std::string CompanyName() const override;
  void SetUserInfo(const std::string& userName, const std::string& company) override;
  bool AllUsers() const override;
  bool PrefillCustomer() const override;
  std::string UserInfoRoot() const override;
  std::string UserInfoKey() const override;

  std::string InstallFolder() const override;
  void SetInstallFolder(const std::string& folder) override;

  int SetupTypeChoice() const override;
  void SetSetupType(int choice) override;

  bool LaunchFileOffered() const override;
  bool LaunchReadmeOffered() const override;
  int32_t LaunchFile() const override;
  void SetLaunchFile(int32_t value) override;
  int32_t LaunchReadme() const override;
  void SetLaunchReadme(int32_t value) override;

  std::vector<std::string> FeatureTreeItems() const override;
  std::string FeatureDescription(const std::string& name) const override;
  int FeatureState(const std::string& name) const override;
  void SetFeatureState(const std::string& name, int state) override;

  pages::PasswordVerdict VerifyPassword(pages::CImageWindow& page) override;
  void ApplyLanguage(const std::string& languageFile) override;

 private:
  // Reference members: the host cannot be copy-assigned or rebound, and every call acts on the one
  // run context given at construction.
  RunContext& run_;
  StartSteps& steps_;
};

}  // namespace app
