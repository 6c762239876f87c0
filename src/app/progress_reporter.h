// The progress page as the installation sees it: status lines in IDC_INFO
// and IDC_INSTALLINFO, files counted on the page's progress bar, downloads
// on IDC_DOWNLOADPROGRESS. Controls a layout leaves out are skipped.
#pragma once

#include "engine/engine.h"
#include "pages/image_window.h"
#include "platform/widgets.h"

namespace app {

class ProgressReporter : public engine::EngineProgress {
 public:
  ProgressReporter(platform::Widgets& widgets, pages::CImageWindow* page)
      : widgets_(widgets), page_(page) {}

  void SetRange(int lower, int upper) override;
  void SetPosition(int position) override;
  void SetStatus(const std::string& text) override;
  void ShowDownloadBar() override;
  void HideDownloadBar() override;
  void DownloadProgress(const std::string& fields) override;

 private:
  platform::WindowHandle Bar();

  platform::Widgets& widgets_;
  pages::CImageWindow* page_;
};

}  // namespace app
