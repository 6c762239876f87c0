// The one way every message box and dialog of a run goes: each is written
// to the run log with the answer taken and who gave it, and in a silent run
// none is shown: each takes its default answer. The run puts the two
// services below in front of the backend's, so this works on both.
#pragma once

#include <mutex>
#include <string>

#include "app/setup_log.h"
#include "app/setup_options.h"
#include "pages/show_watching_widgets.h"
#include "platform/shell.h"
#include "platform/ui.h"
#include "platform/widgets.h"

namespace app {

class MessagePath {
 public:
  MessagePath(const SetupOptions& options, SetupLog& log) : options_(options), log_(log) {}

  // A message box: shown (or, silent, answered by its default button).
  int Box(platform::Ui& shown, const std::string& text, const std::string& caption, unsigned type);
  // One of the setup's own dialogs, likewise.
  int Dialog(platform::Widgets& shown, const platform::DialogSpec& dialog);
  // A popup menu: the item chosen from 1, 0 dismissed (silent: dismissed,
  // which changes nothing).
  int Menu(platform::Widgets& shown, platform::WindowHandle owner,
           const std::vector<std::string>& items);
  // The folder browser: the folder chosen, or nothing (silent: nothing, so
  // the folder stays as it was).
  std::optional<std::string> Browse(platform::Shell& shown,
                                    const platform::FolderBrowseRequest& request,
                                    const platform::FolderValidator& validator);

  // A silent run answers the same question by its default this many times
  // in a row; then a Retry becomes the way out (Abort, Cancel), so that a
  // failure that stays cannot keep a run without a person going forever.
  static constexpr int kMaxSameDefault = 3;

 private:
  // Counts the same question asked again in a silent run; true when its
  // default answer has been given often enough.
  bool AskedTooOften(const std::string& text);
  void Remember(const std::string& text);

  const SetupOptions& options_;
  SetupLog& log_;
  mutable std::mutex lock_;
  std::string lastText_;
  int sameCount_ = 0;
};

// The user-interface service with its message boxes on the message path.
class MessagePathUi : public platform::Ui {
 public:
  MessagePathUi(platform::Ui& inner, MessagePath& path) : ui_(inner), path_(path) {}

  int RunMessageLoop() override { return ui_.RunMessageLoop(); }
  void PostQuit(int code) override { ui_.PostQuit(code); }
  void SetTimer(platform::TimerOwner* owner, uint32_t id, uint32_t ms) override {
    ui_.SetTimer(owner, id, ms);
  }
  void KillTimer(platform::TimerOwner* owner, uint32_t id) override { ui_.KillTimer(owner, id); }
  void KillTimers(platform::TimerOwner* owner) override { ui_.KillTimers(owner); }
  void Post(std::function<void()> work) override { ui_.Post(std::move(work)); }
  void Send(std::function<void()> work) override { ui_.Send(std::move(work)); }
  bool PumpUntil(const std::function<bool()>& done) override { return ui_.PumpUntil(done); }
  bool AskWindowToClose(const std::string& className) override {
    return ui_.AskWindowToClose(className);
  }
  bool FindTopLevelWindow(const std::string& className, const std::string& title) override {
    return ui_.FindTopLevelWindow(className, title);
  }
  void WorkerStarted() override { ui_.WorkerStarted(); }
  void WorkerEnded() override { ui_.WorkerEnded(); }
  std::unique_ptr<platform::UiThread> StartUiThread(platform::UiThreadWork& work) override {
    return ui_.StartUiThread(work);
  }
  std::unique_ptr<platform::PacedWorker> StartPacedWorker(platform::PacedStep step) override {
    return ui_.StartPacedWorker(std::move(step));
  }
  int ShowMessageBox(const std::string& text, const std::string& caption, unsigned type) override {
    return path_.Box(ui_, text, caption, type);
  }

 private:
  platform::Ui& ui_;
  MessagePath& path_;
};

// The widgets service with the setup's dialogs on the message path.
class MessagePathWidgets : public pages::ShowWatchingWidgets {
 public:
  MessagePathWidgets(platform::Widgets& inner, MessagePath& path)
      : ShowWatchingWidgets(inner, {}), widgets_(inner), path_(path) {}
  int RunDialog(const platform::DialogSpec& dialog) override {
    return path_.Dialog(widgets_, dialog);
  }
  int TrackPopupMenu(platform::WindowHandle owner, const std::vector<std::string>& items) override {
    return path_.Menu(widgets_, owner, items);
  }

 private:
  platform::Widgets& widgets_;
  MessagePath& path_;
};

// The shell service with the folder browser on the message path.
class MessagePathShell : public platform::Shell {
 public:
  MessagePathShell(platform::Shell& inner, MessagePath& path) : shell_(inner), path_(path) {}

  bool CreateShellLink(const std::string& linkPath, const platform::ShellLinkData& link) override {
    return shell_.CreateShellLink(linkPath, link);
  }
  bool CreateInternetShortcut(const std::string& path, const std::string& url) override {
    return shell_.CreateInternetShortcut(path, url);
  }
  bool Execute(const std::string& verb, const std::string& file, const std::string& parameters,
               const std::string& folder, int show) override {
    return shell_.Execute(verb, file, parameters, folder, show);
  }
  bool RegisterFontResource(const std::string& fontPath) override {
    return shell_.RegisterFontResource(fontPath);
  }
  void NotifyFontChange() override { shell_.NotifyFontChange(); }
  bool SpecialFolder(int csidl, std::string* path) const override {
    return shell_.SpecialFolder(csidl, path);
  }
  std::optional<std::string> BrowseForFolder(const platform::FolderBrowseRequest& request,
                                             const platform::FolderValidator& validator) override {
    return path_.Browse(shell_, request, validator);
  }

 private:
  platform::Shell& shell_;
  MessagePath& path_;
};

}  // namespace app
