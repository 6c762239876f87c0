/*
 * Forwards the engine's progress calls to controls on the current page window, looking each
 * control up by name on every call. With no page, or when the layout lacks the control, a call
 * does nothing. The shared pages helpers draw the download bar and its progress fields.
 */
#include "app/progress_reporter.h"

#include "pages/standard_page_parts.h"

namespace app {

// Prefers a control named IDC_PROGRESS1 and otherwise falls back to the page's own progress bar,
// which callers still check against kNoWindow.
platform::WindowHandle ProgressReporter::Bar() {
  if (page_ == nullptr) return platform::kNoWindow;
  platform::WindowHandle bar = page_->WindowByName("IDC_PROGRESS1");
  return bar != platform::kNoWindow ? bar : page_->progressBar();
}

void ProgressReporter::SetRange(int lower, int upper) {
  platform::WindowHandle bar = Bar();
  if (bar != platform::kNoWindow) widgets_.SetRange(bar, lower, upper);
}

void ProgressReporter::SetPosition(int position) {
  platform::WindowHandle bar = Bar();
  if (bar != platform::kNoWindow) widgets_.SetPosition(bar, position);
}

void ProgressReporter::SetStatus(const std::string& text) {
  if (page_ == nullptr) return;
  platform::WindowHandle info = page_->WindowByName("IDC_INFO");
  if (info != platform::kNoWindow) widgets_.SetText(info, text);
}

void ProgressReporter::ShowDownloadBar() {
  if (page_ != nullptr) pages::ShowDownloadBar(*page_);
}

void ProgressReporter::HideDownloadBar() {
  if (page_ != nullptr) pages::HideDownloadBar(*page_);
}

void ProgressReporter::DownloadProgress(const std::string& fields) {
  if (page_ != nullptr) pages::ShowDownloadProgress(*page_, fields);
}

}  // namespace app
