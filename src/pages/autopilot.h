// The autopilot: a small line-based script that waits for pages and acts on
// their controls by name, as a user would, and answers message boxes and
// dialogs. One command a line; "#" starts a comment line.
//
//   wait PAGE.lcd            until that page is shown (60 s of run time)
//   click CONTROL            a click on a button, radio button or check box
//   type CONTROL TEXT        the control's text becomes TEXT
//   choose CONTROL ITEM      the list item with that exact text is chosen
//   tick CONTROL ITEM        the tree item with that exact text is chosen,
//                            and its menu answered "will be installed"
//   untick CONTROL ITEM      the same, answered "will not be installed"
//   key ENTER|ESCAPE|TAB     a key pressed on the page
//   answer BUTTON            the next message box or dialog is answered
//   browse PATH              the next folder browser gets PATH typed into
//                            its path field and OK pressed
//   dump                     the page as text to the output
//
// A run that does not go as scripted stops with one message naming the
// step, the page, the control and what was expected.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "pages/image_window.h"
#include "platform/platform.h"

namespace pages {

struct AutopilotStep {
  int line = 0;
  std::string command;   // wait, click, type, choose, tick, key, answer, dump
  std::string target;    // page, control, key or button
  std::string argument;  // text or item
};

class Autopilot : public platform::TimerOwner {
 public:
  struct Hooks {
    std::function<CImageWindow*()> currentPage;
    std::function<void(const std::string&)> output;   // dump
    std::function<void(const std::string&)> failure;  // the run went off script
  };

  // False with a message naming the line when the script cannot be read.
  static bool Parse(const std::string& text, std::vector<AutopilotStep>* steps, std::string* error);

  Autopilot(platform::Platform& platform, Hooks hooks, std::vector<AutopilotStep> steps);
  ~Autopilot() override;

  // Starts stepping on the user-interface thread.
  void Start();
  void OnTimer(uint32_t id) override;

  // For the backend's prompt and dialog hooks: the scripted answer, or
  // nothing (the box takes its default).
  std::optional<int> AnswerBox(const std::string& caption, const std::string& text, unsigned type);
  std::optional<int> AnswerDialog(const platform::DialogSpec& layout);
  // The menu item (from 1) a tick or untick stands for, while it runs.
  std::optional<int> AnswerMenu(const std::vector<std::string>& items);
  // The path scripted for the next folder browser.
  std::optional<std::string> AnswerFolderBrowse(const platform::FolderBrowseRequest& request);

  bool finished() const { return finished_; }
  bool failed() const { return failed_; }
  const std::string& error() const { return error_; }

  static constexpr uint32_t kTickMs = 50;
  // Scripts are small; longer lines are not scripts.
  static constexpr size_t kMaxLine = 4096;
  static constexpr uint32_t kWaitLimitMs = 60000;

 private:
  // Runs steps until one has to wait; false when it must wait.
  bool RunStep(const AutopilotStep& step);
  void Fail(const AutopilotStep* step, const std::string& message);
  CImageWindow* LivePage();

  platform::Platform& platform_;
  Hooks hooks_;
  std::vector<AutopilotStep> steps_;
  size_t next_ = 0;
  uint32_t waitedMs_ = 0;
  std::optional<AutopilotStep> pendingAnswer_;
  std::optional<AutopilotStep> pendingBrowse_;
  // The browse step whose path the open browser was given.
  std::optional<AutopilotStep> lastBrowse_;
  std::optional<int> menuChoice_;
  bool running_ = false, finished_ = false, failed_ = false;
  bool stepping_ = false;  // a step is running
  std::string error_;
};

}  // namespace pages
