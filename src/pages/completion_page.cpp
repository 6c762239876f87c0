// The completion page: the cancelled or the finished texts, and the two
// boxes that launch the product or its readme after Finish.
#include "pages/layout_text.h"
#include "pages/standard_page_parts.h"

namespace pages {

namespace {

constexpr int32_t kLaunch = 255;
// When the language file has no failure text of its own.
const char kInstallationFailedText[] =
    "The installation of [ProductName] was interrupted before it was complete.";
// Nor its title, which the layout words for a finished installation.
const char kInstallationFailedTitle[] = "Setup Interrupted";

}  // namespace

void SetUpCompletionPage(CImageWindow& page, IStandardPageHost& host) {
  platform::Platform& p = page.platform();
  IPageDriver& driver = page.driver();
  auto languageText = [&](const char* section, const char* key) {
    return p.profile.Read(driver.LanguageFile(), section, key);
  };
  platform::WindowHandle readme = page.WindowByName("IDC_LAUNCHREADME");
  platform::WindowHandle file = page.WindowByName("IDC_LAUNCHFILE");
  // A run that was cancelled or aborted never reads as installed, and
  // starts nothing at Finish.
  const bool failed = host.InstallationFailed();
  if (failed) {
    platform::WindowHandle status = page.WindowByName("IDC_INSTALLSTATUS");
    std::string text = languageText("SetupCompleteError", "3");
    if (text.empty()) text = kInstallationFailedText;
    if (status != platform::kNoWindow)
      p.widgets.SetText(status, driver.ExpandMacros(BracketsToAngles(text)));
    platform::WindowHandle title = page.WindowByName("IDC_TITLE");
    std::string heading = languageText("SetupCompleteError", "4");
    if (heading.empty()) heading = kInstallationFailedTitle;
    if (title != platform::kNoWindow)
      p.widgets.SetText(title, driver.ExpandMacros(BracketsToAngles(heading)));
    host.SetLaunchFile(0);
    host.SetLaunchReadme(0);
  }
  if (readme != platform::kNoWindow) {
    p.widgets.Show(readme, platform::kSwHide);
    p.widgets.SetText(readme, languageText("SetupCompleteSuccess", "7"));
    if (failed) p.widgets.SetCheck(readme, platform::kUnchecked);
  }
  if (file != platform::kNoWindow) {
    p.widgets.Show(file, platform::kSwHide);
    p.widgets.SetText(file, languageText("SetupCompleteSuccess", "6"));
    if (failed) p.widgets.SetCheck(file, platform::kUnchecked);
  }
  if (failed) return;
  if (host.LaunchFileOffered()) {
    if (file != platform::kNoWindow) {
      p.widgets.Show(file, platform::kSwShow);
      p.widgets.SetCheck(file, platform::kChecked);
    }
    host.SetLaunchFile(kLaunch);
  }
  if (host.LaunchReadmeOffered()) {
    if (readme != platform::kNoWindow) {
      p.widgets.Show(readme, platform::kSwShow);
      p.widgets.SetCheck(readme, platform::kChecked);
    }
    host.SetLaunchReadme(kLaunch);
  }
}

void ToggleLaunchBox(CImageWindow& page, IStandardPageHost& host, const std::string& name) {
  const bool isFile = name == "IDC_LAUNCHFILE";
  int32_t value = (isFile ? host.LaunchFile() : host.LaunchReadme()) == kLaunch ? 0 : kLaunch;
  if (isFile)
    host.SetLaunchFile(value);
  else
    host.SetLaunchReadme(value);
  SetCheckByName(page, name, value == kLaunch ? platform::kChecked : platform::kUnchecked);
}

}  // namespace pages
