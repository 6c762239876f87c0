// Every platform service over the real Windows API.
#pragma once

#include "platform/platform.h"
#include "platform/scripted_answers.h"
#include "platform/win32/win32_backdrop.h"
#include "platform/win32/win32_events.h"
#include "platform/win32/win32_files.h"
#include "platform/win32/win32_http.h"
#include "platform/win32/win32_process.h"
#include "platform/win32/win32_profile.h"
#include "platform/win32/win32_registry.h"
#include "platform/win32/win32_services.h"
#include "platform/win32/win32_shell.h"
#include "platform/win32/win32_system.h"
#include "platform/win32/win32_ui.h"
#include "platform/win32/win32_widgets.h"

namespace platform::win32 {

// Owns one instance of each Windows service plus a Platform that refers to all of them; as a
// ScriptableMachine it can take scripted answers for a run without a hand at the keyboard.
class Win32Platform : public ScriptableMachine {
 public:
  // Members are built in declaration order, so events_ and ui_ exist before widgets_ takes them,
  // and platform_, declared last, is built after every service it refers to; moving platform_ or
  // widgets_ above those members would hand them unbuilt objects.
  Win32Platform()
      : widgets_(events_, ui_),
        platform_{files_, profile_, registry_, system_,  process_,  events_,
                  ui_,    shell_,   services_, widgets_, backdrop_, http_} {}
  Platform& platform() { return platform_; }
  Win32Events& events() { return events_; }
  Win32Ui& ui() { return ui_; }
  Win32Widgets& widgets() { return widgets_; }
  Win32Shell& shell() { return shell_; }

  // Splits one set of scripted answers among the four services that raise prompts, dialogs, menus
  // and folder browsers.
  void AttachAnswers(ScriptedAnswers answers) override {
    ui_.SetPromptAnswerer(std::move(answers.prompt));
    widgets_.SetDialogAnswerer(std::move(answers.dialog));
    widgets_.SetMenuAnswerer(std::move(answers.menu));
    shell_.SetFolderAnswerer(std::move(answers.folder));
  }

 private:
  Win32Files files_;
  Win32Profile profile_;
  Win32Registry registry_;
  Win32System system_;
  Win32Process process_;
  Win32Events events_;
  Win32Ui ui_;
  Win32Shell shell_;
  Win32Services services_;
  Win32Widgets widgets_;
  Win32Backdrop backdrop_;
  Win32Http http_;
  Platform platform_;
};

}  // namespace platform::win32
