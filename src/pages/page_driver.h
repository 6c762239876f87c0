// What a page needs from the wizard driver that owns it. The main frame
// implements it; tests use their own.
#pragma once

#include <cstdint>
#include <string>

#include "platform/widgets.h"

namespace pages {

class CImageWindow;

class IPageDriver {
 public:
  virtual ~IPageDriver() = default;

  // A button the page did not handle itself, or Next from Enter, Finish's
  // timer or a confirmed cancel. The page is still in use when this
  // returns: a driver that replaces the page destroys the old one later
  // (posted), never inside this call.
  virtual void OnPageAction(int windowId, int recordIndex, int clickCode, const std::string& name,
                            CImageWindow& page, const std::string& layoutName) = 0;
  // The installation run; returns when it has finished.
  virtual void RunInstallation() = 0;
  // The page that is loading becomes the driver's current page.
  virtual void SetCurrentPage(CImageWindow* page) = 0;

  // The frame's text macros for page texts.
  virtual std::string ExpandMacros(const std::string& text) const = 0;
  virtual void LogEvent(const std::string& text) = 0;

  // The driver's font: new controls start with it, and every page's own
  // font replaces it for the page that follows.
  virtual platform::FontSpec CurrentFont() const = 0;
  virtual void SetCurrentFont(const platform::FontSpec& font) = 0;

  // Process-wide flags: user-cancelled (1) and cancel-confirmed (255).
  virtual void SetUserCancelled(int32_t value) = 0;
  virtual void SetCancelConfirmed(int32_t value) = 0;

  // The run folder (with a trailing backslash) and the language file.
  virtual std::string RunFolder() const = 0;
  virtual std::string LanguageFile() const = 0;
};

// The behaviour bound to standard layout names and control names. The page
// calls it at fixed points of loading and of its click handling; the
// default does nothing and consumes nothing.
class PageBehaviour {
 public:
  virtual ~PageBehaviour() = default;
  // After the page was built and placed.
  virtual void OnLoad(CImageWindow&) {}
  // A standard name that the page hands over and then stops:
  // IDC_VERIFYPASSWORD, IDC_BROWSE, IDC_(NOT)ACCEPTLICENSE, IDC_ANYONE,
  // IDC_ONLYFORME, IDC_TYPICAL, IDC_MINIMAL, IDC_CUSTOM, IDC_LAUNCHFILE,
  // IDC_LAUNCHREADME.
  virtual void OnStandardClick(CImageWindow&, const std::string&) {}
  // Before any other click goes on; false stops it.
  virtual bool BeforeDriver(CImageWindow&) { return true; }
  // After the driver was told of a click (IDC_SETLANGUAGE applies the
  // chosen language here).
  virtual void AfterDriver(CImageWindow&, const std::string&) {}
  // The selection of a tree control changed (the feature tree).
  virtual void OnTreeSelection(CImageWindow&, int /*recordIndex*/) {}
};

}  // namespace pages
