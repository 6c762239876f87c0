// The built-in behaviour of the standard pages (license.lcd, readme.lcd,
// customer.lcd, ...) and of the standard control names (IDC_...): what a
// page fills in when it is loaded and what it does on clicks.
#pragma once

#include "pages/page_driver.h"
#include "pages/standard_page_host.h"
#include "platform/platform.h"

namespace pages {

class StandardPages : public PageBehaviour {
 public:
  explicit StandardPages(IStandardPageHost& host) : host_(host) {}

  void OnLoad(CImageWindow& page) override;
  void OnStandardClick(CImageWindow& page, const std::string& name) override;
  bool BeforeDriver(CImageWindow& page) override;
  void AfterDriver(CImageWindow& page, const std::string& name) override;
  void OnTreeSelection(CImageWindow& page, int recordIndex) override;

 private:
  IStandardPageHost& host_;
};

// What the customer page records when the user moves on: the name and
// company in the run state, userinfo.ini and the script's registry key. An
// unattended run that answers the page records the same.
void RecordCustomer(platform::Platform& platform, IPageDriver& driver, IStandardPageHost& host,
                    const std::string& user, const std::string& company);

}  // namespace pages
