// The customer page: the user's name and company shown from the run state
// and, before any click goes on, recorded in the run state, userinfo.ini
// and the script's registry key.
#include "pages/standard_page_parts.h"
#include "pages/standard_pages.h"

namespace pages {

namespace {

const char kCustomerPage[] = "customer.lcd";

// The key path without a leading root name such as "HKEY_LOCAL_MACHINE\".
std::string WithoutRootPrefix(const std::string& path) {
  size_t slash = path.find('\\');
  platform::RegRoot root;
  if (slash != std::string::npos && platform::ParseRegRoot(path.substr(0, slash), &root))
    return path.substr(slash + 1);
  return path;
}

}  // namespace

void PrefillCustomer(CImageWindow& page, const IStandardPageHost& host) {
  if (host.PrefillCustomer()) {
    SetTextByName(page, "IDC_USERNAME", host.UserName());
    SetTextByName(page, "IDC_ORGANIZATION", host.CompanyName());
  }
  SetAllUsersChoice(page, host.AllUsers());
}

void CaptureCustomer(CImageWindow& page, IStandardPageHost& host) {
  if (page.layoutName() != kCustomerPage) return;
  platform::Platform& p = page.platform();
  std::string user = host.UserName(), company = host.CompanyName();
  platform::WindowHandle w = page.WindowByName("IDC_USERNAME");
  if (w != platform::kNoWindow) user = p.widgets.Text(w);
  w = page.WindowByName("IDC_ORGANIZATION");
  if (w != platform::kNoWindow) company = p.widgets.Text(w);
  RecordCustomer(p, page.driver(), host, user, company);
}

void RecordCustomer(platform::Platform& p, IPageDriver& driver, IStandardPageHost& host,
                    const std::string& user, const std::string& company) {
  host.SetUserInfo(user, company);

  std::string windows = host.WindowsFolder();
  if (windows.empty() || windows.back() != '\\') windows += '\\';
  const std::string ini = windows + "userinfo.ini";
  p.profile.WriteString("USERINFO", "D1", user.c_str(), ini);
  p.profile.WriteString("USERINFO", "D2", company.c_str(), ini);

  const std::string keyText = host.UserInfoKey();
  if (keyText.empty()) return;
  platform::RegRoot root;
  if (!platform::ParseRegRoot(host.UserInfoRoot(), &root)) {
    // No root the registry knows: nothing sensible to write to.
    driver.LogEvent("Customer information: unknown registry root '" + host.UserInfoRoot() + "'");
    return;
  }
  const std::string key = WithoutRootPrefix(driver.ExpandMacros(keyText));
  if (p.registry.KeyExists(root, key) != platform::kRegOk) p.registry.CreateKey(root, key);
  p.registry.SetString(root, key, "<UserName>", user);
  p.registry.SetString(root, key, "<CompanyName>", company);
}

}  // namespace pages
