#include "app/install_rights.h"

#include "pages/cancel_setup.h"

namespace app {

namespace {

const char kNeedsAdministrator[] = "Sorry, you need administrator rights to install this software.";

}  // namespace

int CheckInstallRights(RunContext& run, pages::IPageDriver& boxes) {
  if (run.platform.profile.Read(run.state.scriptFile, "APPINFO", "a7", 100) != "Yes") return 1;
  // Neither the registry nor PROGRAMFILES gave the folder: the machine
  // does not let this user install.
  if (run.state.noProgramFilesFolder != kSet) return 1;
  pages::CCancelSetup box(run.platform, boxes, pages::CCancelSetup::kError,
                          run.ExpandMacros(kNeedsAdministrator));
  box.DoModal();
  return 0;
}

}  // namespace app
