// The destination's Browse button: the folder browser, then the chosen
// folder (with a closing backslash) shown and handed to the driver.
#include "pages/cancel_setup.h"
#include "pages/path_dialog.h"
#include "pages/standard_page_parts.h"

namespace pages {

void BrowseForInstallFolder(CImageWindow& page, IStandardPageHost& host) {
  CPathDialog dialog(page.platform(), kSetupCaption, "Choose destination directory...", "");
  if (dialog.DoModal() != CPathDialog::kAccepted) return;
  std::string folder = dialog.path();
  if (folder.empty() || folder.back() != '\\') folder += '\\';
  host.SetInstallFolder(folder);
  SetTextByName(page, "IDC_INSTALLDIR", folder);
  page.platform().widgets.Invalidate(page.hwnd());
}

}  // namespace pages
