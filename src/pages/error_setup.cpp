#include "pages/error_setup.h"

#include "pages/cancel_setup.h"

namespace pages {

platform::DialogSpec CErrorSetup::Build() const {
  platform::DialogSpec spec;
  spec.caption = kSetupCaption;
  spec.icon = platform::kIconError;
  spec.text = message_;
  spec.cancelId = platform::kIdCancel;
  if (messageOnly_ == 255) {
    spec.buttons = {{platform::kIdCancel, "Cancel", platform::kIdCancel}};
    spec.defaultId = platform::kIdCancel;
  } else {
    spec.buttons = {{kRetryButton, "Retry", platform::kIdRetry},
                    {kIgnoreButton, "Ignore", platform::kIdIgnore},
                    {platform::kIdCancel, "Cancel", platform::kIdCancel}};
    spec.defaultId = kRetryButton;
  }
  return spec;
}

int CErrorSetup::DoModal() {
  int id = platform_.widgets.RunDialog(Build());
  if (id == kRetryButton) {
    result_ = kRetry;
    return platform::kIdOk;
  }
  if (id == kIgnoreButton) {
    result_ = kIgnore;
    return platform::kIdOk;
  }
  result_ = kCancel;
  return platform::kIdCancel;
}

platform::DialogSpec CMsg::Build() const {
  platform::DialogSpec spec;
  spec.caption = "Quillon";
  spec.icon = platform::kIconInformation;
  spec.text = message_;
  spec.buttons = {{platform::kIdOk, "OK", platform::kIdOk}};
  spec.defaultId = platform::kIdOk;
  spec.cancelId = platform::kIdOk;
  return spec;
}

int CMsg::DoModal() {
  platform_.widgets.RunDialog(Build());
  return platform::kIdOk;
}

}  // namespace pages
