// The button texts of the setup-error box, taken from the theme's
// "setuperror.lcd", whose captions the language step rewrites, so that the
// box speaks the language of the pages.
#pragma once

#include <string>

#include "platform/profile.h"

namespace pages {

struct ErrorBoxLabels {
  std::string retry = "Retry";
  std::string ignore = "Ignore";
  std::string cancel = "Cancel";
};

// The captions of IDRETRY, IDIGNORE and IDCANCEL in the layout file; a
// missing file, control or caption keeps the box's own text.
ErrorBoxLabels ReadErrorBoxLabels(platform::Profile& profile, const std::string& layoutFile);

}  // namespace pages
