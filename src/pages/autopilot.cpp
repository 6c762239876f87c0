/*
 * Drives the setup's pages from a script of steps, a timer tick at a time. Parse turns the script
 * text into AutopilotSteps, rejecting unknown commands and missing or extra words. After Start,
 * OnTimer runs steps in order through RunStep until one must wait for a page, and fails the run
 * when a wait passes kWaitLimitMs. "answer" and "browse" steps are only held as pending and are
 * used when AnswerBox, AnswerDialog or AnswerFolderBrowse is called, while a tick or untick passes
 * its choice to AnswerMenu during ChooseItem. Fail keeps the first error, stops the timers and
 * calls the failure hook.
 */
#include "pages/autopilot.h"

#include <sstream>

#include "pages/page_dump.h"
#include "platform/windows_text.h"

namespace pages {

namespace {

// The timer's id, used both to set it and to kill it.
constexpr uint32_t kTimerStep = 1;

// A button label as a user reads it: no "&" marker, any case of the code
// page's letters.
std::string Plain(const std::string& label) {
  std::string out;
  for (char c : label)
    if (c != '&') out += platform::LowerNameChar(c);
  return out;
}

struct BoxButton {
  const char* label;
  int answer;
};

// The buttons of each message-box type.
std::vector<BoxButton> ButtonsOf(unsigned type) {
  // Only the type bits of the flags choose the buttons; an unknown type gets a lone "ok".
  switch (type & platform::kMbTypeMask) {
    case platform::kMbOkCancel:
      return {{"ok", platform::kIdOk}, {"cancel", platform::kIdCancel}};
    case platform::kMbAbortRetryIgnore:
      return {{"abort", platform::kIdAbort},
              {"retry", platform::kIdRetry},
              {"ignore", platform::kIdIgnore}};
    case platform::kMbYesNoCancel:
      return {{"yes", platform::kIdYes}, {"no", platform::kIdNo}, {"cancel", platform::kIdCancel}};
    case platform::kMbYesNo:
      return {{"yes", platform::kIdYes}, {"no", platform::kIdNo}};
    case platform::kMbRetryCancel:
      return {{"retry", platform::kIdRetry}, {"cancel", platform::kIdCancel}};
    default:
      return {{"ok", platform::kIdOk}};
  }
}

}  // namespace

bool Autopilot::Parse(const std::string& text, std::vector<AutopilotStep>* steps,
                      std::string* error) {
  std::istringstream in(text);
  std::string raw;
  int number = 0;
  steps->clear();
  // number counts every line, blank and comment lines too, so errors and step.line name the
  // script's own lines.
  while (std::getline(in, raw)) {
    ++number;
    // Measured before trimming, so leading and trailing blanks count towards kMaxLine.
    if (raw.size() > kMaxLine) {
      *error = "line " + std::to_string(number) + ": longer than " + std::to_string(kMaxLine) +
               " characters";
      return false;
    }
    const std::string line(platform::Trim(raw, platform::kBlanksAndLineEnds));
    if (line.empty() || line[0] == '#') continue;
    AutopilotStep step;
    step.line = number;
    size_t space = line.find_first_of(" \t");
    step.command = line.substr(0, space);
    const std::string_view afterCommand =
        space == std::string::npos ? std::string_view() : std::string_view(line).substr(space);
    const std::string rest(platform::Trim(afterCommand, platform::kBlanksAndLineEnds));
    size_t gap = rest.find_first_of(" \t");
    step.target = rest.substr(0, gap);
    step.argument = gap == std::string::npos ? std::string_view()
                                             : platform::Trim(std::string_view(rest).substr(gap),
                                                              platform::kBlanksAndLineEnds);
    const std::string& c = step.command;
    if (c == "browse") {
      // A path may hold blanks: the whole rest of the line.
      step.target = rest;
      step.argument.clear();
    }
    // Only dump needs no target; type, choose, tick and untick take an argument, but type may
    // leave it empty and then sets an empty text.
    bool needsTarget = c != "dump";
    bool needsArgument = c == "type" || c == "choose" || c == "tick" || c == "untick";
    bool known = c == "wait" || c == "click" || c == "type" || c == "choose" || c == "tick" ||
                 c == "untick" || c == "key" || c == "answer" || c == "browse" || c == "dump";
    std::string where = "line " + std::to_string(number) + ": ";
    if (!known) {
      *error = where + "unknown command '" + c + "'";
      return false;
    }
    if (needsTarget && step.target.empty()) {
      *error = where + c + " needs " +
               (c == "wait"     ? "a page"
                : c == "answer" ? "a button"
                : c == "browse" ? "a folder"
                                : "a control");
      return false;
    }
    if (needsArgument && step.argument.empty() && c != "type") {
      *error = where + c + " needs an item";
      return false;
    }
    // dump is let through with extra text, which RunStep never reads.
    if (!needsArgument && !step.argument.empty() && c != "dump") {
      *error = where + "unexpected text after " + c + " " + step.target;
      return false;
    }
    if (c == "key" && step.target != "ENTER" && step.target != "ESCAPE" && step.target != "TAB") {
      *error = where + "key must be ENTER, ESCAPE or TAB";
      return false;
    }
    steps->push_back(std::move(step));
  }
  return true;
}

Autopilot::Autopilot(platform::Platform& platform, Hooks hooks, std::vector<AutopilotStep> steps)
    : platform_(platform), hooks_(std::move(hooks)), steps_(std::move(steps)) {}

Autopilot::~Autopilot() {
  // Kills the timers set for this object, so no tick reaches it after it is gone.
  platform_.ui.KillTimers(this);
}

void Autopilot::Start() {
  running_ = true;
  platform_.ui.SetTimer(this, kTimerStep, kTickMs);
}

void Autopilot::Fail(const AutopilotStep* step, const std::string& message) {
  // Only the first failure is kept; later calls change neither the message nor the hook's calls.
  if (failed_) return;
  failed_ = true;
  running_ = false;
  error_ = step ? "autopilot line " + std::to_string(step->line) + " (" + step->command +
                      (step->target.empty() ? "" : " " + step->target) + "): " + message
                : "autopilot: " + message;
  platform_.ui.KillTimers(this);
  if (hooks_.failure) hooks_.failure(error_);
}

CImageWindow* Autopilot::LivePage() {
  CImageWindow* page = hooks_.currentPage ? hooks_.currentPage() : nullptr;
  // A page that has ended or is hidden counts as no page, so wait keeps waiting and other steps
  // fail.
  if (!page || page->ended() || !platform_.widgets.IsVisible(page->hwnd())) return nullptr;
  return page;
}

void Autopilot::OnTimer(uint32_t) {
  // A step may run a message loop of its own (a modal dialog, a wait that
  // pumps messages): ticks inside it must not start the same step again.
  if (!running_ || stepping_) return;
  lastBrowse_.reset();  // its browser has closed
  // Steps run back to back within one tick until one is not done; only a wait whose page is not
  // yet shown returns false.
  while (next_ < steps_.size()) {
    stepping_ = true;
    bool done = RunStep(steps_[next_]);
    stepping_ = false;
    if (!done) {
      if (failed_) return;
      // waitedMs_ goes back to 0 after each finished step, so kWaitLimitMs limits each wait, not
      // the whole script.
      waitedMs_ += kTickMs;
      if (waitedMs_ >= kWaitLimitMs) {
        CImageWindow* page = hooks_.currentPage ? hooks_.currentPage() : nullptr;
        Fail(&steps_[next_], "expected page " + steps_[next_].target + ", but after " +
                                 std::to_string(kWaitLimitMs / 1000) + " s the page is " +
                                 (page ? page->layoutName() : std::string("none")));
      }
      return;
    }
    if (failed_) return;
    waitedMs_ = 0;
    ++next_;
  }
  if (pendingAnswer_ || pendingBrowse_) {
    // The box may still come: a key the last step sent can be handled after
    // this tick (on Windows it is a posted message).
    waitedMs_ += kTickMs;
    // The count started at 0 after the last step, so a pending answer or browse gets kWaitLimitMs
    // to be used.
    if (waitedMs_ < kWaitLimitMs) return;
    running_ = false;
    platform_.ui.KillTimer(this, kTimerStep);
    if (pendingAnswer_)
      Fail(&*pendingAnswer_, "no message box or dialog came to be answered");
    else
      Fail(&*pendingBrowse_, "no folder browser came to be answered");
    return;
  }
  // finished_ is set only when every step ran and nothing is left pending.
  running_ = false;
  platform_.ui.KillTimer(this, kTimerStep);
  finished_ = true;
}

bool Autopilot::RunStep(const AutopilotStep& step) {
  const std::string& c = step.command;
  // A second answer before the first was used would silently replace it.
  if (c == "answer" || c == "browse") {
    // A reference, so the step is stored in whichever of the two members the command names.
    std::optional<AutopilotStep>& pending = c == "answer" ? pendingAnswer_ : pendingBrowse_;
    if (pending) {
      Fail(&step, "the " + c + " on line " + std::to_string(pending->line) + " was never used");
      // Returns true after failing so OnTimer does not count a wait; failed_ then ends its loop.
      return true;
    }
    pending = step;
    return true;
  }
  CImageWindow* page = LivePage();
  // A wait never fails here; OnTimer fails it once the limit passes.
  if (c == "wait") return page && page->layoutName() == step.target;
  if (!page) {
    Fail(&step, "no page is shown");
    return true;
  }
  platform::Widgets& w = platform_.widgets;
  std::string on = " on page " + page->layoutName();
  if (c == "dump") {
    if (hooks_.output) hooks_.output(DumpPage(*page));
    return true;
  }
  if (c == "key") {
    // Parse lets only ENTER, ESCAPE and TAB through, so the last branch is TAB.
    int key = step.target == "ENTER"    ? platform::kVkReturn
              : step.target == "ESCAPE" ? platform::kVkEscape
                                        : platform::kVkTab;
    w.SendKey(page->hwnd(), key);
    return true;
  }
  platform::WindowHandle control = page->WindowByName(step.target);
  if (control == platform::kNoWindow) {
    Fail(&step, "no control named " + step.target + on);
    return true;
  }
  // A control both hidden and disabled is reported as hidden.
  if (!w.IsVisible(control) || !w.IsEnabled(control)) {
    Fail(&step,
         "control " + step.target + on + " is " + (w.IsVisible(control) ? "disabled" : "hidden"));
    return true;
  }
  if (c == "click") {
    w.Click(control);
  } else if (c == "type") {
    w.SetText(control, step.argument);
  } else {  // choose, tick, untick
    int count = w.ItemCount(control);
    for (int i = 0; i < count; ++i) {
      if (w.ItemText(control, i) == step.argument) {
        // The feature tree's menu comes while the choice is made.
        if (c != "choose") menuChoice_ = c == "tick" ? 1 : 2;
        w.ChooseItem(control, i);
        menuChoice_.reset();
        return true;
      }
    }
    std::string items;
    // Items must match the argument exactly, case included, so the message lists them all for
    // comparison.
    for (int i = 0; i < count; ++i) items += (i ? ", " : "") + w.ItemText(control, i);
    Fail(&step, "control " + step.target + on + " has no item '" + step.argument +
                    "' (items: " + (items.empty() ? "none" : items) + ")");
  }
  return true;
}

std::optional<int> Autopilot::AnswerBox(const std::string& caption, const std::string& text,
                                        unsigned type) {
  // Without a pending answer, nullopt tells the caller that no answer is given.
  if (!pendingAnswer_) return std::nullopt;
  AutopilotStep step = *pendingAnswer_;
  // The answer is used up before matching, so a wrong button fails once and is not tried on the
  // next box.
  pendingAnswer_.reset();
  for (const BoxButton& b : ButtonsOf(type))
    if (Plain(step.target) == b.label) return b.answer;
  Fail(&step, "the box [" + caption + "] " + text + " has no button " + step.target);
  return std::nullopt;
}

std::optional<int> Autopilot::AnswerDialog(const platform::DialogSpec& layout) {
  if (!pendingAnswer_) return std::nullopt;
  AutopilotStep step = *pendingAnswer_;
  pendingAnswer_.reset();
  std::string labels;
  for (const platform::DialogButton& b : layout.buttons) {
    // Unlike AnswerBox, both sides are made plain here, so a dialog's "&Retry" matches "retry" and
    // any case of it.
    if (Plain(b.label) == Plain(step.target)) return b.id;
    labels += (labels.empty() ? "" : ", ") + b.label;
  }
  Fail(&step, "the dialog [" + layout.caption + "] " + layout.text + " has no button " +
                  step.target + " (buttons: " + labels + ")");
  // The run is off script: take the way out that changes nothing.
  if (layout.cancelId) return layout.cancelId;
  return std::nullopt;
}

}  // namespace pages

namespace pages {

std::optional<int> Autopilot::AnswerMenu(const std::vector<std::string>&) {
  // Returns the choice and clears it, so only the first menu during a tick or untick gets it.
  std::optional<int> choice = menuChoice_;
  menuChoice_.reset();
  return choice;
}

std::optional<std::string> Autopilot::AnswerFolderBrowse(const platform::FolderBrowseRequest&) {
  if (!pendingBrowse_) {
    // Asked again at once: the browser refused the path it was given.
    if (lastBrowse_)
      Fail(&*lastBrowse_, "the folder browser did not accept " + lastBrowse_->target);
    lastBrowse_.reset();
    return std::nullopt;
  }
  // The step moves to lastBrowse_ so a second request at once is recognised above; the next tick
  // clears it.
  lastBrowse_ = pendingBrowse_;
  pendingBrowse_.reset();
  return lastBrowse_->target;
}

}  // namespace pages
