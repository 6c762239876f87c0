/*
 * Routes the standard pages' events to the task functions of standard_page_parts, handing each one
 * the host that holds the run state. A page is recognised by its exact layout file name and a
 * control by its exact name. Names that match no branch do nothing.
 */
#include "pages/standard_pages.h"

#include "pages/standard_page_parts.h"

namespace pages {

void StandardPages::OnLoad(CImageWindow& page) {
  const std::string& name = page.layoutName();
  platform::Platform& p = page.platform();
  // The first chain sets up the page by its name, and the second then fills in what it shows from
  // the run state. customer.lcd passes through both: its all-users choice and focus are set before
  // PrefillCustomer runs.
  if (name == "license.lcd") {
    LoadDocumentText(page, host_, "CT0", "CT1");
    SetLicenceChoice(page, false);
  } else if (name == "readme.lcd") {
    LoadDocumentText(page, host_, "CT2", "CT3");
  } else if (name == "customer.lcd") {
    SetAllUsersChoice(page, true);
    platform::WindowHandle user = page.WindowByName("IDC_USERNAME");
    if (user != platform::kNoWindow) p.widgets.Focus(user);
  } else if (name == "destination.lcd") {
    SetAllUsersChoice(page, true);
    SetTextByName(page, "IDC_INSTALLDIR", host_.InstallFolder());
  } else if (name == "customsetup.lcd") {
    SetTextByName(page, "IDC_INSTALLDIR", host_.InstallFolder());
    SetTextByName(page, "IDC_FEATUREINFO", "");
    FillFeatureTree(page, host_);
  } else if (name == "progress.lcd") {
    SetUpProgressPage(page);
  } else if (name == "complete.lcd") {
    SetUpCompletionPage(page, host_);
  } else if (name == "password.lcd") {
    SetUpPasswordPage(page);
  } else if (name == "askuser.lcd") {
    FillLanguageList(page, host_);
  }
  // Then what every page of these names shows from the run state.
  if (name == "customer.lcd")
    PrefillCustomer(page, host_);
  else if (name == "setuptype.lcd")
    ApplySetupType(page, host_, host_.SetupTypeChoice());
  else if (name == "ready.lcd")
    ShowReadySummary(page, host_);
}

void StandardPages::OnStandardClick(CImageWindow& page, const std::string& name) {
  // Paired radios share one function and pass which one was clicked, so IDC_NOTACCEPTLICENSE gives
  // SetLicenceChoice(false). The three setup types map to 0, 1 and 2, the host's numbering.
  if (name == "IDC_VERIFYPASSWORD")
    CheckPassword(page, host_);
  else if (name == "IDC_BROWSE")
    BrowseForInstallFolder(page, host_);
  else if (name == "IDC_ACCEPTLICENSE" || name == "IDC_NOTACCEPTLICENSE")
    SetLicenceChoice(page, name == "IDC_ACCEPTLICENSE");
  else if (name == "IDC_ANYONE" || name == "IDC_ONLYFORME")
    SetAllUsersChoice(page, name == "IDC_ANYONE");
  else if (name == "IDC_TYPICAL")
    ApplySetupType(page, host_, 0);
  else if (name == "IDC_MINIMAL")
    ApplySetupType(page, host_, 1);
  else if (name == "IDC_CUSTOM")
    ApplySetupType(page, host_, 2);
  else if (name == "IDC_LAUNCHFILE" || name == "IDC_LAUNCHREADME")
    ToggleLaunchBox(page, host_, name);
}

bool StandardPages::BeforeDriver(CImageWindow& page) {
  // CaptureCustomer runs before every driver call on every page, not only the customer page, and
  // the result is always true.
  CaptureCustomer(page, host_);
  return true;
}

void StandardPages::AfterDriver(CImageWindow& page, const std::string& name) {
  if (name != "IDC_SETLANGUAGE") return;
  const std::string file = ChosenLanguageFile(page, host_);
  if (file.empty())
    page.driver().LogEvent("Language page: no language to apply");
  else
    host_.ApplyLanguage(file);
  // The dialog ends with kIdOk even when no language was chosen and only the log entry was
  // written.
  page.EndDialog(platform::kIdOk);
}

void StandardPages::OnTreeSelection(CImageWindow& page, int recordIndex) {
  OnFeatureSelected(page, host_, recordIndex);
}

}  // namespace pages
