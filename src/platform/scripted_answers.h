// What a scripted run answers in place of a person: message boxes, the
// setup's own dialogs, popup menus and the folder browser. Each answerer
// returns nothing when the script has no answer, and the system then goes
// its usual way. A backend that can be scripted takes all four at once.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/shell.h"
#include "platform/widgets.h"

namespace platform {

// The button a message box is answered with.
using PromptAnswerer = std::function<std::optional<int>(const std::string& caption,
                                                        const std::string& text, unsigned type)>;
// The button a dialog is answered with.
using DialogAnswerer = std::function<std::optional<int>(const DialogSpec& layout)>;
// The popup-menu item chosen, counted from 1; 0 dismisses the menu.
using MenuAnswerer = std::function<std::optional<int>(const std::vector<std::string>& items)>;

struct ScriptedAnswers {
  PromptAnswerer prompt;
  DialogAnswerer dialog;
  MenuAnswerer menu;
  FolderAnswerer folder;
};

class ScriptableMachine {
 public:
  virtual ~ScriptableMachine() = default;
  virtual void AttachAnswers(ScriptedAnswers answers) = 0;
};

}  // namespace platform
