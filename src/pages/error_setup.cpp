/*
 * Builds and runs two modal boxes through the widgets service. CErrorSetup maps the clicked button
 * to a stored Retry, Ignore or Cancel result. CMsg shows a single OK button and ignores what the
 * service returns.
 */
#include "pages/error_setup.h"

#include "pages/cancel_setup.h"

namespace pages {

platform::DialogSpec CErrorSetup::Build() const {
  platform::DialogSpec layout;
  layout.caption = kSetupCaption;
  layout.icon = platform::kIconError;
  layout.text = message_;
  layout.cancelId = platform::kIdCancel;
  // A messageOnly of 255 leaves only Cancel, which then is also the default button.
  if (messageOnly_ == 255) {
    layout.buttons = {{platform::kIdCancel, labels_.cancel, platform::kIdCancel}};
    layout.defaultId = platform::kIdCancel;
  } else {
    layout.buttons = {{kRetryButton, labels_.retry, platform::kIdRetry},
                      {kIgnoreButton, labels_.ignore, platform::kIdIgnore},
                      {platform::kIdCancel, labels_.cancel, platform::kIdCancel}};
    layout.defaultId = kRetryButton;
  }
  return layout;
}

int CErrorSetup::DoModal() {
  int id = platform_.widgets.RunDialog(Build());
  // Retry and Ignore both return kIdOk, and only result() tells them apart. Any other id, the
  // cancel id included, counts as Cancel.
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
  platform::DialogSpec layout;
  layout.caption = "Quillon";
  layout.icon = platform::kIconInformation;
  layout.text = message_;
  layout.buttons = {{platform::kIdOk, "OK", platform::kIdOk}};
  layout.defaultId = platform::kIdOk;
  layout.cancelId = platform::kIdOk;
  return layout;
}

int CMsg::DoModal() {
  platform_.widgets.RunDialog(Build());
  return platform::kIdOk;
}

}  // namespace pages
