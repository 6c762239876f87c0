/*
 * Builds the box's dialog layout from language-file texts according to the mode, then runs it
 * through the widgets. In error mode the box shows the given message with a single button labelled
 * by SetupError 3. In message mode it shows the message with OK and Cancel. Any other mode shows
 * the expanded CancelSetup 0 question, or a default question. DoModal reduces every result to one
 * of two ids.
 */
#include "pages/cancel_setup.h"

#include "pages/layout_text.h"

namespace pages {

namespace {

constexpr const char* kDefaultQuestion = "Are you sure that you want to cancel <> installation ?";

// An empty text gives the fallback.
std::string Or(const std::string& text, const char* fallback) {
  return text.empty() ? fallback : text;
}

}  // namespace

std::string CCancelSetup::LanguageText(const char* section, const char* key) const {
  // Every text is read from the driver's language file, so it follows the chosen language.
  return platform_.profile.Read(driver_.LanguageFile(), section, key);
}

platform::DialogSpec CCancelSetup::Build() const {
  platform::DialogSpec layout;
  layout.caption = kSetupCaption;
  layout.icon = platform::kIconExclamation;
  layout.defaultId = platform::kIdOk;
  layout.cancelId = platform::kIdCancel;
  // A language file without these keys keeps the resource's own texts
  // rather than showing blank buttons.
  std::string cancel = Or(LanguageText("CancelSetup", "1"), "Cancel");
  std::string ok = Or(LanguageText("CancelSetup", "2"), "OK");
  if (mode_ == kError) {
    layout.text = message_;
    // The text passes through BracketsToAngles before the driver expands its macros.
    std::string label = driver_.ExpandMacros(BracketsToAngles(LanguageText("SetupError", "3")));
    layout.buttons = {{platform::kIdCancel, Or(label, "Cancel"), platform::kIdCancel}};
    // The error box has only the Cancel button, so that button is also the default.
    layout.defaultId = platform::kIdCancel;
    return layout;
  }
  if (mode_ == kMessage) {
    layout.text = message_;
  } else {
    layout.text = driver_.ExpandMacros(BracketsToAngles(LanguageText("CancelSetup", "0")));
    // The empty check comes after expansion, so a text that expands to nothing also gets the
    // default question.
    if (layout.text.empty()) layout.text = kDefaultQuestion;
  }
  layout.buttons = {{platform::kIdOk, ok, platform::kIdOk},
                    {platform::kIdCancel, cancel, platform::kIdCancel}};
  return layout;
}

int CCancelSetup::DoModal() {
  int id = platform_.widgets.RunDialog(Build());
  // Any result other than OK, such as closing the box, counts as Cancel.
  return id == platform::kIdOk ? platform::kIdOk : platform::kIdCancel;
}

}  // namespace pages
