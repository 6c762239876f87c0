// CErrorSetup: the retry / ignore / cancel box of file errors, and
// CMsg, the one-button message box of condition actions.
#pragma once

#include <string>

#include "pages/error_box_labels.h"
#include "platform/platform.h"

namespace pages {

class CErrorSetup {
 public:
  static constexpr int kRetry = 1;
  static constexpr int kIgnore = 2;
  static constexpr int kCancel = 3;
  static constexpr int kRetryButton = 1001;
  static constexpr int kIgnoreButton = 1002;

  CErrorSetup(platform::Platform& platform, std::string message, int messageOnly = 0,
              ErrorBoxLabels labels = {})
      : platform_(platform),
        message_(std::move(message)),
        messageOnly_(messageOnly),
        labels_(std::move(labels)) {}

  // Runs the box; kIdOk after Retry or Ignore, kIdCancel after Cancel.
  int DoModal();
  platform::DialogSpec Build() const;
  // 1 Retry, 2 Ignore, 3 Cancel; 0 before the box ran.
  int result() const { return result_; }

 private:
  platform::Platform& platform_;
  std::string message_;
  int messageOnly_;
  ErrorBoxLabels labels_;
  int result_ = 0;
};

class CMsg {
 public:
  CMsg(platform::Platform& platform, std::string message)
      : platform_(platform), message_(std::move(message)) {}
  int DoModal();
  platform::DialogSpec Build() const;

 private:
  platform::Platform& platform_;
  std::string message_;
};

}  // namespace pages
