/*
 * Runs the setup with the widget backend wrapped, so that each newly shown page can be recorded.
 * When a script is given, an autopilot also answers boxes, dialogs, menus and folder browsers
 * through the backend. The show watcher and the autopilot both find the page through the
 * application pointer. That pointer stays null until the setup object exists, so any callback
 * before then sees no page. The function returns the status the setup ends with.
 */
#include "app/scripted_run.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/bounded_file.h"
#include "app/command_line.h"
#include "app/quillon_setup_app.h"
#include "pages/page_dump.h"
#include "pages/show_watching_widgets.h"

namespace app {

bool ReadAutopilotScript(const std::string& path, std::vector<pages::AutopilotStep>* steps,
                         std::string* error) {
  std::error_code ec;
  if (std::filesystem::is_directory(path, ec)) {
    *error = "the autopilot script " + path + " is a folder";
    return false;
  }
  std::string text;
  if (!ReadAtMost(path, kMaxAutopilotScript, &text)) {
    *error = "cannot read the autopilot script " + path;
    return false;
  }
  // A text longer than kMaxAutopilotScript is refused outright instead of being parsed.
  if (text.size() > kMaxAutopilotScript) {
    *error = "the autopilot script " + path + " is larger than " +
             std::to_string(kMaxAutopilotScript) + " bytes";
    return false;
  }
  std::string why;
  if (!pages::Autopilot::Parse(text, steps, &why)) {
    *error = path + ": " + why;
    return false;
  }
  return true;
}

std::string PageRecordName(int number, const std::string& layoutName) {
  std::string name;
  for (char c : layoutName) {
    bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                 c == '.' || c == '-' || c == '_';
    // Any character other than a letter, digit, dot, dash or underscore becomes an underscore, so
    // "my page!.lcd" turns into "my_page_.lcd".
    name += plain ? c : '_';
  }
  // An empty or all-dot name gets a leading underscore, so ".." turns into "_..".
  if (name.empty() || name.find_first_not_of('.') == std::string::npos) name = "_" + name;
  // Only a name longer than ".lcd" loses the extension, so a bare ".lcd" keeps it; number 3 with
  // "welcome.lcd" gives "03-welcome".
  if (name.size() > 4 && name.compare(name.size() - 4, 4, ".lcd") == 0)
    name.resize(name.size() - 4);
  char prefix[16];
  std::snprintf(prefix, sizeof prefix, "%02d-", number);
  return prefix + name;
}

int RunScripted(platform::Platform& base, ScriptedRun run, const SetupOptions& options) {
  if (options.help) return ShowSwitchesHelp(base, options);
  CQuillonSetupApp* application = nullptr;
  auto currentPage = [&]() -> pages::CImageWindow* {
    return application && application->frame() ? application->frame()->currentPage() : nullptr;
  };
  int shownCount = 0;
  const pages::CImageWindow* lastShown = nullptr;
  pages::ShowWatchingWidgets widgets(base.widgets, [&](platform::WindowHandle window) {
    pages::CImageWindow* page = currentPage();
    // Only a show of the current page's own window is recorded, and a repeat show of the page
    // recorded last is skipped.
    if (!page || page->hwnd() != window || page == lastShown) return;
    lastShown = page;
    // The counter counts recorded pages, so the record names run 00, 01, 02 in the order the pages
    // appear.
    std::string name = PageRecordName(shownCount++, page->layoutName());
    if (!run.dumpFolder.empty())
      std::ofstream(std::filesystem::path(run.dumpFolder) / (name + ".txt"), std::ios::binary)
          << pages::DumpPage(*page);
    if (run.pageShown) run.pageShown(*page, name);
  });
  platform::Platform platform{base.files,    base.profile, base.registry, base.system,
                              base.process,  base.events,  base.ui,       base.shell,
                              base.services, widgets,      base.backdrop, base.http};

  std::optional<pages::Autopilot> pilot;
  if (run.steps) {
    pages::Autopilot::Hooks hooks;
    hooks.currentPage = currentPage;
    hooks.output = run.output;
    hooks.failure = run.offScript;
    // The autopilot gets the platform that contains the watching widgets, not the bare backend.
    pilot.emplace(platform, std::move(hooks), std::move(*run.steps));
    if (run.machine) {
      pages::Autopilot& answering = *pilot;
      platform::ScriptedAnswers answers;
      answers.prompt = [&answering](const std::string& caption, const std::string& text,
                                    unsigned type) {
        return answering.AnswerBox(caption, text, type);
      };
      answers.dialog = [&answering](const platform::DialogSpec& dialog) {
        return answering.AnswerDialog(dialog);
      };
      answers.menu = [&answering](const std::vector<std::string>& items) {
        return answering.AnswerMenu(items);
      };
      answers.folder = [&answering](const platform::FolderBrowseRequest& request) {
        return answering.AnswerFolderBrowse(request);
      };
      run.machine->AttachAnswers(std::move(answers));
    }
    // The autopilot starts before the setup object exists; until application is set, its
    // currentPage hook returns null.
    pilot->Start();
  }

  CQuillonSetupApp setup(platform, options);
  application = &setup;
  // A failed start still yields a status: kExitFailed when no frame was built, otherwise the
  // status from the frame's finished log.
  if (!setup.InitInstance()) return setup.ExitStatus();
  int status = setup.Run();
  // This is reported only when a script was given and the autopilot had not finished by the time
  // the message loop ended.
  if (pilot && !pilot->finished() && run.offScript)
    run.offScript("autopilot: the run ended before the script did");
  return status;
}

}  // namespace app
