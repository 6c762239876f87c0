// The radio buttons whose marks only the page sets: licence, all users,
// setup type.
#include "pages/standard_page_parts.h"

namespace pages {

// A name that matches no control does nothing, so pages without that control are passed over
// silently.
void SetCheckByName(CImageWindow& page, const std::string& name, int state) {
  platform::WindowHandle w = page.WindowByName(name);
  if (w != platform::kNoWindow) page.platform().widgets.SetCheck(w, state);
}

void SetTextByName(CImageWindow& page, const std::string& name, const std::string& text) {
  platform::WindowHandle w = page.WindowByName(name);
  if (w != platform::kNoWindow) page.platform().widgets.SetText(w, text);
}

// The two radios always get opposite marks, and Next is enabled only while the licence is
// accepted.
void SetLicenceChoice(CImageWindow& page, bool accepted) {
  SetCheckByName(page, "IDC_ACCEPTLICENSE", accepted ? platform::kChecked : platform::kUnchecked);
  SetCheckByName(page, "IDC_NOTACCEPTLICENSE",
                 accepted ? platform::kUnchecked : platform::kChecked);
  platform::WindowHandle next = page.WindowByName("IDC_NEXT");
  if (next != platform::kNoWindow) page.platform().widgets.Enable(next, accepted);
}

void SetAllUsersChoice(CImageWindow& page, bool anyone) {
  SetCheckByName(page, "IDC_ANYONE", anyone ? platform::kChecked : platform::kUnchecked);
  SetCheckByName(page, "IDC_ONLYFORME", anyone ? platform::kUnchecked : platform::kChecked);
}

// The host is told the type before the marks are set; any choice outside 0..2 becomes 0, so a
// choice of 5 checks Typical and clears the other two.
void ApplySetupType(CImageWindow& page, IStandardPageHost& host, int choice) {
  if (choice < 0 || choice > 2) choice = 0;  // nothing chosen yet: typical
  host.SetSetupType(choice);
  // The order of kButtons matches the choice values 0, 1 and 2.
  static const char* const kButtons[] = {"IDC_TYPICAL", "IDC_MINIMAL", "IDC_CUSTOM"};
  for (int t = 0; t < 3; ++t)
    SetCheckByName(page, kButtons[t], t == choice ? platform::kChecked : platform::kUnchecked);
}

}  // namespace pages
