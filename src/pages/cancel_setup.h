// CCancelSetup: the cancel confirmation box, also used as a plain message
// (mode 333) and as an error box (mode 255). Texts come from the language
// file so that they follow the chosen language.
#pragma once

#include <string>

#include "pages/page_driver.h"
#include "platform/platform.h"

namespace pages {

class CCancelSetup {
 public:
  static constexpr int kConfirm = 0;
  static constexpr int kMessage = 333;
  static constexpr int kError = 255;
  static constexpr int kTextId = 1000;

  CCancelSetup(platform::Platform& platform, IPageDriver& driver, int mode = kConfirm,
               std::string message = {})
      : platform_(platform), driver_(driver), mode_(mode), message_(std::move(message)) {}

  // Runs the box; kIdOk (cancel the setup) or kIdCancel.
  int DoModal();
  // What the box shows, as built by its initialisation.
  platform::DialogSpec Build() const;

 private:
  std::string LanguageText(const char* section, const char* key) const;

  platform::Platform& platform_;
  IPageDriver& driver_;
  int mode_;
  std::string message_;
};

// Caption of the setup's own boxes.
inline constexpr const char* kSetupCaption = "Brasswick Quillon";

}  // namespace pages
