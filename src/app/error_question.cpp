/*
 * Builds the engine's error question: each call shows the setup's error box on the user-interface
 * thread, labelled from the theme folder's layout file, and returns the button that was pressed.
 */
#include "app/error_question.h"

#include "pages/error_setup.h"

namespace app {

namespace {

const char kErrorLayout[] = "setuperror.lcd";

}  // namespace

engine::ErrorQuestion MakeErrorQuestion(RunContext& run) {
  return [&run](const std::string& message, int mode) {
    int answer = pages::CErrorSetup::kCancel;
    run.platform.ui.Send([&] {
      const pages::ErrorBoxLabels labels =
          pages::ReadErrorBoxLabels(run.platform.profile, run.state.themeFolder + kErrorLayout);
      // Any mode other than kSet is handed to the box as kClear.
      pages::CErrorSetup box(run.platform, message, mode == kSet ? kSet : kClear, labels);
      box.DoModal();
      answer = box.result();
    });
    return answer;
  };
}

}  // namespace app
