// The progress page: set up for the installation it starts, and the status
// lines and bars the installation, the extraction and downloads report to.
#include "pages/layout_text.h"
#include "pages/standard_page_parts.h"

namespace pages {

namespace {

// The milliseconds between setting up the page and the page's kTimerInstall tick.
constexpr uint32_t kInstallDelayMs = 300;
// Looked up by name on every call, so a layout without this control makes the bar functions do
// nothing.
const char kDownloadBar[] = "IDC_DOWNLOADPROGRESS";

}  // namespace

void SetUpProgressPage(CImageWindow& page) {
  platform::Platform& p = page.platform();
  // Next and Back are disabled for the rest of the page; a layout without either button is
  // skipped.
  for (const char* name : {"IDC_NEXT", "IDC_BACK"}) {
    platform::WindowHandle w = page.WindowByName(name);
    if (w != platform::kNoWindow) p.widgets.Enable(w, false);
  }
  SetTextByName(page, "IDC_INFO", "Starting copying files...");
  SetTextByName(page, "IDC_INSTALLINFO", "");
  p.widgets.Invalidate(page.hwnd());
  platform::WindowHandle bar = page.WindowByName("IDC_PROGRESS1");
  // IDC_PROGRESS1 becomes the page's progress bar only if the layout has it.
  if (bar != platform::kNoWindow) page.SetProgressBar(bar);
  p.ui.SetTimer(&page, CImageWindow::kTimerInstall, kInstallDelayMs);
}

void SetProgressText(CImageWindow& page, const std::string& text, int line) {
  platform::WindowHandle label = page.WindowByName(line == 0 ? "IDC_INFO" : "IDC_INSTALLINFO");
  if (label == platform::kNoWindow) return;
  page.platform().widgets.SetText(label, text);
  page.platform().widgets.Invalidate(label);
}

void ShowDownloadBar(CImageWindow& page) {
  platform::WindowHandle bar = page.WindowByName(kDownloadBar);
  if (bar == platform::kNoWindow) return;
  page.platform().widgets.Show(bar, platform::kSwShow);
  // The range 0..100 matches the percentage field that ShowDownloadProgress puts into the bar.
  page.platform().widgets.SetRange(bar, 0, 100);
}

void HideDownloadBar(CImageWindow& page) {
  platform::WindowHandle bar = page.WindowByName(kDownloadBar);
  if (bar == platform::kNoWindow) return;
  page.platform().widgets.Show(bar, platform::kSwHide);
  page.platform().widgets.SetRange(bar, 0, 100);
  // The position goes back to 0 so the next download's bar starts empty.
  page.platform().widgets.SetPosition(bar, 0);
}

void ShowDownloadProgress(CImageWindow& page, const std::string& fields) {
  // Worked through for "45,2 min,3 MB of 7 MB": first is 2 and second is 8, giving percent "45",
  // timeLeft "2 min" and rest "3 MB of 7 MB". With no comma, the whole string is the percentage
  // and both texts are empty.
  size_t first = fields.find(',');
  size_t second = first == std::string::npos ? std::string::npos : fields.find(',', first + 1);
  const std::string percent = fields.substr(0, first);
  const std::string timeLeft =
      first == std::string::npos
          ? std::string()
          : fields.substr(first + 1,
                          second == std::string::npos ? std::string::npos : second - first - 1);
  const std::string rest = second == std::string::npos ? std::string() : fields.substr(second + 1);
  platform::WindowHandle bar = page.WindowByName(kDownloadBar);
  if (bar != platform::kNoWindow) page.platform().widgets.SetPosition(bar, LenientInt(percent));
  // The text always has both parts, so missing fields leave "Estimated time left:  - ".
  SetProgressText(page, "Estimated time left: " + timeLeft + " - " + rest, 0);
}

}  // namespace pages
