// The ready page: what is about to be installed, where and for whom.
#include "pages/standard_page_parts.h"

namespace pages {

// Each heading and value is followed by a blank line. A setupType outside 0..2, such as -1 for
// none, leaves the type empty under its heading. An empty name or company drops that line, but the
// folder line is always written.
std::string ReadySummary(int setupType, const std::string& installFolder,
                         const std::string& userName, const std::string& company) {
  std::string text = "\r\nSetup Type:\r\n\r\n";
  static const char* const kTypes[] = {"Typical\r\n\r\n", "Minimal\r\n\r\n", "Custom\r\n\r\n"};
  if (setupType >= 0 && setupType <= 2) text += kTypes[setupType];
  text += "Destination Folder:\r\n\r\n" + installFolder + "\r\n\r\n";
  text += "User Information:\r\n\r\n";
  if (!userName.empty()) text += "Name:" + userName + "\r\n\r\n";
  if (!company.empty()) text += "Company:" + company + "\r\n\r\n";
  return text;
}

void ShowReadySummary(CImageWindow& page, const IStandardPageHost& host) {
  platform::WindowHandle settings = page.WindowByName("IDC_SETTINGS");
  if (settings == platform::kNoWindow) return;
  platform::Widgets& w = page.platform().widgets;
  w.SetText(settings, ReadySummary(host.SetupTypeChoice(), host.InstallFolder(), host.UserName(),
                                   host.CompanyName()));
  // The current style is kept, and kWsExRight and kWsExNoParentNotify are ORed into the existing
  // extended style without clearing any other bit.
  w.SetStyle(settings, w.Style(settings),
             w.ExStyle(settings) | platform::kWsExRight | platform::kWsExNoParentNotify);
}

}  // namespace pages
