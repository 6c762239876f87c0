/*
 * Sends every message box, dialog, popup menu and folder browser of a run through one place, which
 * logs the question, the answer and whether a person or the default gave it. In an interactive run
 * each call forwards to the wrapped service. In a silent run nothing is shown and a default is
 * taken. lastText_ and sameCount_, guarded by the mutex, count the same text asked in a row. After
 * kMaxSameDefault default answers, a repeated Retry box or dialog ends by its way out.
 */
#include "app/message_path.h"

namespace app {

namespace {

std::string BoxAnswerName(int answer) {
  switch (answer) {
    case platform::kIdOk:
      return "OK";
    case platform::kIdCancel:
      return "Cancel";
    case platform::kIdAbort:
      return "Abort";
    case platform::kIdRetry:
      return "Retry";
    case platform::kIdIgnore:
      return "Ignore";
    case platform::kIdYes:
      return "Yes";
    case platform::kIdNo:
      return "No";
    default:
      // An unknown id is named by its number: 42 gives "button 42".
      return "button " + std::to_string(answer);
  }
}

// A button's own label wins, and an unlabelled button takes its box answer's name. An id no button
// has is "Cancel" only when it is the cancel id.
std::string DialogAnswerName(const platform::DialogSpec& dialog, int id) {
  for (const platform::DialogButton& button : dialog.buttons)
    if (button.id == id)
      return button.label.empty() ? BoxAnswerName(button.boxAnswer) : button.label;
  return id == dialog.cancelId ? "Cancel" : "button " + std::to_string(id);
}

// ("Message", "Setup", "Disk full") gives `Message "Setup": Disk full`; an empty caption drops the
// quoted part.
std::string Question(const char* kind, const std::string& caption, const std::string& text) {
  return std::string(kind) + (caption.empty() ? "" : " \"" + caption + "\"") + ": " + text;
}

}  // namespace

bool MessagePath::AskedTooOften(const std::string& text) {
  std::lock_guard<std::mutex> hold(lock_);
  // A new text starts at 1, so with kMaxSameDefault 3 the fourth asking in a row returns true.
  sameCount_ = text == lastText_ ? sameCount_ + 1 : 1;
  lastText_ = text;
  return sameCount_ > kMaxSameDefault;
}

void MessagePath::Remember(const std::string& text) {
  std::lock_guard<std::mutex> hold(lock_);
  // Zero rather than 1, so the next identical silent asking counts as the first.
  sameCount_ = 0;
  lastText_ = text;
}

int MessagePath::Box(platform::Ui& shown, const std::string& text, const std::string& caption,
                     unsigned type) {
  const std::string question = Question("Message", caption, text);
  if (!options_.silent) {
    // A person's answer starts the count over.
    Remember(text);
    const int answer = shown.ShowMessageBox(text, caption, type);
    log_.Line(question + " -> " + BoxAnswerName(answer) + " (" +
              SetupLog::SourceName(AnswerSource::kPerson) + ")");
    return answer;
  }
  int answer = platform::DefaultAnswer(type);
  std::string note;
  // Only a Retry default is counted, since the && skips AskedTooOften otherwise. An
  // abort-retry-ignore box then ends in Abort, any other in Cancel.
  if (answer == platform::kIdRetry && AskedTooOften(text)) {
    answer = (type & platform::kMbTypeMask) == platform::kMbAbortRetryIgnore ? platform::kIdAbort
                                                                             : platform::kIdCancel;
    note = ", retried " + std::to_string(kMaxSameDefault) + " times";
  } else if (answer != platform::kIdRetry) {
    // Any other default ends a run of repeats.
    Remember(text);
  }
  log_.Line(question + " -> " + BoxAnswerName(answer) + " (" +
            SetupLog::SourceName(AnswerSource::kDefault) + note + ")");
  return answer;
}

int MessagePath::Dialog(platform::Widgets& shown, const platform::DialogSpec& dialog) {
  const std::string question = Question("Dialog", dialog.caption, dialog.text);
  if (!options_.silent) {
    Remember(dialog.text);
    const int id = shown.RunDialog(dialog);
    log_.Line(question + " -> " + DialogAnswerName(dialog, id) + " (" +
              SetupLog::SourceName(AnswerSource::kPerson) + ")");
    return id;
  }
  // The answer falls back from defaultId to cancelId to the first button, and stays 0 when none
  // exists.
  int id = dialog.defaultId;
  if (id == 0) id = dialog.cancelId;
  if (id == 0 && !dialog.buttons.empty()) id = dialog.buttons.front().id;
  std::string note;
  // A question that keeps coming back (a file that cannot be written, asked
  // again after each Retry) ends the way Escape would.
  if (AskedTooOften(dialog.text) && dialog.cancelId != 0 && dialog.cancelId != id) {
    id = dialog.cancelId;
    note = ", asked " + std::to_string(kMaxSameDefault) + " times";
  }
  log_.Line(question + " -> " + DialogAnswerName(dialog, id) + " (" +
            SetupLog::SourceName(AnswerSource::kDefault) + note + ")");
  return id;
}

int MessagePath::Menu(platform::Widgets& shown, platform::WindowHandle owner,
                      const std::vector<std::string>& items) {
  std::string question = "Menu:";
  for (const std::string& item : items) question += " [" + item + "]";
  // Silent gives 0 without showing anything. Zero or an out-of-range choice is logged as
  // "dismissed" but returned as given.
  const int chosen = options_.silent ? 0 : shown.TrackPopupMenu(owner, items);
  const std::string answer = chosen >= 1 && static_cast<size_t>(chosen) <= items.size()
                                 ? items[static_cast<size_t>(chosen) - 1]
                                 : std::string("dismissed");
  log_.Line(question + " -> " + answer + " (" +
            SetupLog::SourceName(options_.silent ? AnswerSource::kDefault : AnswerSource::kPerson) +
            ")");
  return chosen;
}

std::optional<std::string> MessagePath::Browse(platform::Shell& shown,
                                               const platform::FolderBrowseRequest& request,
                                               const platform::FolderValidator& validator) {
  const std::string question = Question("Folder browser", request.caption, request.prompt);
  std::optional<std::string> chosen;
  // A silent run leaves this empty, and the log reads "cancelled".
  if (!options_.silent) chosen = shown.BrowseForFolder(request, validator);
  log_.Line(question + " -> " + (chosen ? *chosen : std::string("cancelled")) + " (" +
            SetupLog::SourceName(options_.silent ? AnswerSource::kDefault : AnswerSource::kPerson) +
            ")");
  return chosen;
}

}  // namespace app
