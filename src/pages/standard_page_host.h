// What the standard pages read from and write to the wizard driver's run
// state: folders, the customer's details, the install folder, the setup
// type, the completion page's launch options, the features, the password
// and the language. The main frame implements it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace pages {

class CImageWindow;

enum class PasswordVerdict { kEmpty, kWrong, kCorrect };

class IStandardPageHost {
 public:
  virtual ~IStandardPageHost() = default;

  virtual std::string ScriptFile() const = 0;
  virtual std::string SetupFolder() const = 0;    // with a trailing backslash
  virtual std::string WindowsFolder() const = 0;  // as the system gives it
  virtual bool DiskImageMedia() const = 0;
  virtual bool CancelConfirmed() const = 0;
  // The run did not install the product: cancelled, aborted or failed.
  // Hosts that cannot tell answer as for a confirmed cancel.
  virtual bool InstallationFailed() const { return CancelConfirmed(); }

  // The customer page.
  virtual std::string UserName() const = 0;
  virtual std::string CompanyName() const = 0;
  virtual void SetUserInfo(const std::string& userName, const std::string& company) = 0;
  virtual bool AllUsers() const = 0;
  virtual bool PrefillCustomer() const = 0;      // DIALOGLIST CT19 "Yes"
  virtual std::string UserInfoRoot() const = 0;  // CT17
  virtual std::string UserInfoKey() const = 0;   // CT18

  // The install folder the destination page shows and the browse changes.
  virtual std::string InstallFolder() const = 0;
  virtual void SetInstallFolder(const std::string& folder) = 0;

  // -1 none, 0 typical, 1 minimal, 2 custom. Setting it also sets the
  // minimal-type flag.
  virtual int SetupTypeChoice() const = 0;
  virtual void SetSetupType(int choice) = 0;

  // The completion page's launch options: offered by the script, chosen by
  // the user (255 = launch).
  virtual bool LaunchFileOffered() const = 0;
  virtual bool LaunchReadmeOffered() const = 0;
  virtual int32_t LaunchFile() const = 0;
  virtual void SetLaunchFile(int32_t value) = 0;
  virtual int32_t LaunchReadme() const = 0;
  virtual void SetLaunchReadme(int32_t value) = 0;

  // The feature tree: its top-level items, a feature's description, and
  // its state (0 installed, 255 not installed).
  virtual std::vector<std::string> FeatureTreeItems() const = 0;
  virtual std::string FeatureDescription(const std::string& name) const = 0;
  virtual int FeatureState(const std::string& name) const = 0;
  virtual void SetFeatureState(const std::string& name, int state) = 0;

  // The password page's check of IDC_PASSWORDTEXT.
  virtual PasswordVerdict VerifyPassword(CImageWindow& page) = 0;
  // The language page's choice, as a language file path.
  virtual void ApplyLanguage(const std::string& languageFile) = 0;
};

}  // namespace pages
