// File actions: programs, web addresses and library calls the script binds
// to a page being entered or to the Finish button (the FILEACTION section).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "app/run_context.h"

namespace app {

struct FileAction {
  std::string file;       // B: expanded, <ResourceDir> resolved
  std::string arguments;  // C: a program's command line, or a library's function
  std::string page;       // E: the layout file it is bound to
  std::string unused;     // F: read and kept
  bool once = false;      // G "Yes"
  bool wait = false;      // H "Yes": a program is waited for
  int mask = 0;           // L: the systems it runs on
  std::string condition;  // M
  bool done = false;
};

class FileActions {
 public:
  // `cancel` cancels the setup as a condition's "CancelInstall();" does.
  FileActions(RunContext& run, std::function<void()> cancel)
      : run_(run), cancel_(std::move(cancel)) {}

  // Reads FILEACTION; any action keeps the temporary files for it, and one
  // bound to Finish keeps the run folder until Finish.
  void LoadFileActions();
  // Every action bound to the layout file that has not run once already.
  void RunFileActionsFor(const std::string& pageFile);
  // Every action, whatever it is bound to (the end of a hidden run).
  void RunAllFileActions();
  void RunFileAction(size_t index);

  const std::vector<FileAction>& actions() const { return actions_; }

  // Actions read at most; the excess is cut with a log line.
  static constexpr int kMaxFileActions = 100;

 private:
  void RunProgram(const FileAction& action);
  void CallLibrary(const FileAction& action);

  RunContext& run_;
  std::function<void()> cancel_;
  std::vector<FileAction> actions_;
};

}  // namespace app
