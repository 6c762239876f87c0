// The behaviour of each standard page, one function per task. Every
// control is found by its exact name; a control the layout leaves out is
// skipped.
#pragma once

#include <string>
#include <vector>

#include "pages/image_window.h"
#include "pages/standard_page_host.h"

namespace pages {

// Licence and readme (document_text.cpp): the document named by
// DIALOGLIST `fileKey` into the control named by `controlKey`.
void LoadDocumentText(CImageWindow& page, const IStandardPageHost& host, const char* fileKey,
                      const char* controlKey);
// Where a document named by the script is looked for.
std::string DocumentPath(CImageWindow& page, const IStandardPageHost& host,
                         const std::string& named);

// Radio and check marks (choice_marks.cpp).
void SetLicenceChoice(CImageWindow& page, bool accepted);
void SetAllUsersChoice(CImageWindow& page, bool anyone);
// The setup type: the driver's choice and the three radio buttons.
void ApplySetupType(CImageWindow& page, IStandardPageHost& host, int choice);
// Checks a control, if it exists.
void SetCheckByName(CImageWindow& page, const std::string& name, int state);
void SetTextByName(CImageWindow& page, const std::string& name, const std::string& text);

// The customer page (customer_page.cpp).
void PrefillCustomer(CImageWindow& page, const IStandardPageHost& host);
void CaptureCustomer(CImageWindow& page, IStandardPageHost& host);

// The feature tree (feature_tree.cpp).
void FillFeatureTree(CImageWindow& page, const IStandardPageHost& host);
void OnFeatureSelected(CImageWindow& page, IStandardPageHost& host, int recordIndex);
inline constexpr const char* kFeatureInstalledItem =
    "This feature will be installed on local hard drive";
inline constexpr const char* kFeatureNotInstalledItem = "This feature will not be installed";

// The progress page (progress_page.cpp).
void SetUpProgressPage(CImageWindow& page);
void ShowDownloadBar(CImageWindow& page);
void HideDownloadBar(CImageWindow& page);
// "p,t,x": percentage, time left, further text.
void ShowDownloadProgress(CImageWindow& page, const std::string& fields);
// Line 0 is IDC_INFO, line 1 IDC_INSTALLINFO.
void SetProgressText(CImageWindow& page, const std::string& text, int line);

// The completion page (completion_page.cpp).
void SetUpCompletionPage(CImageWindow& page, IStandardPageHost& host);
void ToggleLaunchBox(CImageWindow& page, IStandardPageHost& host, const std::string& name);

// The ready page (ready_summary.cpp).
std::string ReadySummary(int setupType, const std::string& installFolder,
                         const std::string& userName, const std::string& company);
void ShowReadySummary(CImageWindow& page, const IStandardPageHost& host);

// The language page (language_list.cpp).
std::vector<std::string> ListLanguages(CImageWindow& page, const IStandardPageHost& host);
void FillLanguageList(CImageWindow& page, const IStandardPageHost& host);
// Empty when no language is chosen.
std::string ChosenLanguageFile(CImageWindow& page, const IStandardPageHost& host);

// The password page (password_page.cpp).
void SetUpPasswordPage(CImageWindow& page);
void CheckPassword(CImageWindow& page, IStandardPageHost& host);

// The destination folder (folder_choice.cpp): the folder browser, and the
// chosen folder shown and handed to the driver.
void BrowseForInstallFolder(CImageWindow& page, IStandardPageHost& host);

}  // namespace pages
