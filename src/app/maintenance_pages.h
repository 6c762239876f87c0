// The maintenance program's pages: the confirmation, the progress and the
// result of a removal, and the choice between removal and repair. Each is
// a page built from a layout file, as the wizard's pages are: the product's
// own layout when its theme has one (the installation copies the theme into
// the uninstall folder), else the built-in layout of that name.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/engine_log.h"
#include "pages/image_window.h"
#include "pages/page_driver.h"
#include "platform/platform.h"

namespace app {

// The layout names; the buttons a page may have are named below.
inline constexpr const char kConfirmRemovalPage[] = "remove.lcd";
inline constexpr const char kRemovingPage[] = "removing.lcd";
inline constexpr const char kRemovalResultPage[] = "removed.lcd";
inline constexpr const char kMaintenanceChoicePage[] = "maintain.lcd";
inline constexpr const char kRemoveButton[] = "IDC_REMOVE";
inline constexpr const char kRepairButton[] = "IDC_REPAIR";
inline constexpr const char kCancelButton[] = "IDC_CANCEL";
inline constexpr const char kCloseButton[] = "IDC_CLOSE";
// The text control the progress page shows each step of the removal in.
inline constexpr const char kStatusText[] = "IDC_STATUS";

// The built-in layout of a page name; empty for a name it does not know.
std::string BuiltInMaintenanceLayout(const std::string& layoutName);

class MaintenancePages : public pages::IPageDriver {
 public:
  // `layoutFolder` (trailing backslash) is where the product's own layouts
  // lie; `productName` is <ProductName> on the pages.
  MaintenancePages(platform::Platform& platform, std::string layoutFolder, std::string productName,
                   engine::Logger log);
  ~MaintenancePages() override;

  // Shows the page; <RemovalResult> on it becomes `result`.
  void Show(const std::string& layoutName, const std::string& result = {});
  // Waits for a click on one of the page's buttons, or the window closed
  // (which answers `kCancelButton`); returns the button's name.
  std::string WaitForButton();
  // The progress page's status line; the page is repainted at once.
  void SetStatus(const std::string& text);
  void Close();

  // Told of each page once it is on screen (a test run's screenshots).
  void SetShownHook(std::function<void(pages::CImageWindow&)> shown) { shown_ = std::move(shown); }

  // The page on screen, for whoever drives the pages; null before the first.
  pages::CImageWindow* current() const { return page_.get(); }

  // IPageDriver.
  void OnPageAction(int windowId, int recordIndex, int clickCode, const std::string& name,
                    pages::CImageWindow& page, const std::string& layoutName) override;
  void RunInstallation() override {}
  void SetCurrentPage(pages::CImageWindow*) override {}
  std::string ExpandMacros(const std::string& text) const override;
  void LogEvent(const std::string& text) override;
  platform::FontSpec CurrentFont() const override { return font_; }
  void SetCurrentFont(const platform::FontSpec& font) override { font_ = font; }
  void SetUserCancelled(int32_t) override {}
  void SetCancelConfirmed(int32_t) override {}
  std::string RunFolder() const override { return layoutFolder_; }
  std::string LanguageFile() const override { return {}; }

 private:
  platform::Platform& platform_;
  std::string layoutFolder_, productName_, result_;
  engine::Logger log_;
  platform::FontSpec font_;
  std::unique_ptr<pages::CImageWindow> page_;
  std::string clicked_;
  std::function<void(pages::CImageWindow&)> shown_;
};

}  // namespace app
