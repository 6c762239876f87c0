// The password page's controls: a masked field and its check.
#include "pages/standard_page_parts.h"

namespace pages {

void SetUpPasswordPage(CImageWindow& page) {
  platform::Widgets& w = page.platform().widgets;
  platform::WindowHandle field = page.WindowByName("IDC_PASSWORDTEXT");
  if (field != platform::kNoWindow) {
    w.SetStyle(field, w.Style(field) | platform::kEsPassword, w.ExStyle(field));
    w.SetPasswordChar(field, '*');
    w.Focus(field);
  }
  // The information text shows only while a web check runs.
  platform::WindowHandle info = page.WindowByName("IDC_PASSWORDINFO");
  if (info != platform::kNoWindow) w.Show(info, platform::kSwHide);
}

void CheckPassword(CImageWindow& page, IStandardPageHost& host) {
  switch (host.VerifyPassword(page)) {
    case PasswordVerdict::kCorrect:
      page.EndDialog(platform::kIdOk);
      break;
    case PasswordVerdict::kWrong: {
      platform::WindowHandle field = page.WindowByName("IDC_PASSWORDTEXT");
      if (field != platform::kNoWindow) {
        page.platform().widgets.SetText(field, "");
        page.platform().widgets.Focus(field);
      }
      break;
    }
    case PasswordVerdict::kEmpty:
      break;
  }
}

}  // namespace pages
