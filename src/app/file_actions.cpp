/*
 * Reads the script's FILEACTION entries into a list and runs each one when the pages reach the
 * moment it is bound to. LoadFileActions expands each entry's file and arguments, maps its page
 * name, and sets run-state flags so the unpacked files stay for the actions. RunFileActionsFor and
 * RunAllFileActions pass entries to RunFileAction, which checks the once flag, the system mask and
 * the condition before opening a web address, starting a program or calling a library. A library
 * that answers 1 cancels the setup through the callback given at construction.
 */
#include "app/file_actions.h"

#include "app/file_action_mask.h"
#include "app/page_sequence.h"
#include "app/setup_data.h"
#include "engine/script_number.h"

namespace app {

namespace {

const char kSection[] = "FILEACTION";
const char kFinishButton[] = "After Click Finish Button";
// The read size for short values: counts, flags, page names, masks and conditions.
constexpr uint32_t kShortValue = 100;

bool Contains(const std::string& text, const char* part) {
  return text.find(part) != std::string::npos;
}

}  // namespace

void FileActions::LoadFileActions() {
  actions_.clear();
  auto read = [this](const std::string& key, uint32_t size = 255) {
    return run_.platform.profile.Read(run_.state.scriptFile, kSection, key, size);
  };
  // A TOTAL of 250 is logged and cut to 100; a zero or negative TOTAL reads nothing, because the
  // loop does not run.
  int total = engine::ScriptInt(read("TOTAL", kShortValue));
  if (total > kMaxFileActions) {
    run_.LogEvent("FILEACTION TOTAL=" + std::to_string(total) + ": only the first " +
                  std::to_string(kMaxFileActions) + " actions are kept");
    total = kMaxFileActions;
  }
  for (int i = 0; i < total; ++i) {
    const std::string n = std::to_string(i);
    FileAction action;
    action.file = ResolveResourceDir(run_, run_.ExpandMacros(read("B" + n)));
    action.arguments = run_.ExpandMacros(read("C" + n));
    // Compared later with the layout file given to RunFileActionsFor, or with the Finish-button
    // name below.
    action.page = PageSequence::MapPageName(read("E" + n, kShortValue));
    action.unused = read("F" + n, kShortValue);
    action.once = read("G" + n, kShortValue) == "Yes";
    action.wait = read("H" + n, kShortValue) == "Yes";
    action.mask = engine::ScriptInt(read("L" + n, kShortValue));
    action.condition = read("M" + n, kShortValue);
    // The action may use what was unpacked for the run: the engine leaves
    // the temporary files, and an action at Finish keeps the run folder.
    run_.state.keepTemporaryFiles = kSet;
    if (action.page == kFinishButton) run_.state.finishActionsPending = kSet;
    actions_.push_back(std::move(action));
  }
  run_.state.fileActionCount = static_cast<int32_t>(actions_.size());
}

void FileActions::RunFileActionsFor(const std::string& pageFile) {
  // The flag is taken before the loop, so only a cancel raised during these actions stops the
  // rest; a run that is already closing still runs them all.
  const bool closing = run_.state.closing == kSet;
  for (size_t i = 0; i < actions_.size(); ++i) {
    if (actions_[i].page != pageFile || actions_[i].done) continue;
    RunFileAction(i);
    // A library cancelled the setup: nothing more of this moment runs.
    if (!closing && run_.state.closing == kSet) break;
  }
}

void FileActions::RunAllFileActions() {
  const bool closing = run_.state.closing == kSet;
  for (size_t i = 0; i < actions_.size(); ++i) {
    RunFileAction(i);
    if (!closing && run_.state.closing == kSet) break;
  }
}

void FileActions::RunFileAction(size_t index) {
  if (index >= actions_.size()) return;
  FileAction& action = actions_[index];
  if (action.done) return;
  // Marked before it runs: an action that cancels or fails still ran.
  if (action.once) action.done = true;
  // An action the mask refuses is still marked done when it runs once.
  if (!FileActionMaskAllows(action.mask, run_.state.osName)) return;
  // A web address is opened whatever the condition says.
  if (Contains(action.file, "http://"))
    run_.platform.shell.Execute("", action.file, "", "", platform::kSwShowDefault);
  if (!run_.ConditionHolds(action.condition)) return;
  if (Contains(action.file, ".exe")) RunProgram(action);
  if (Contains(action.file, ".dll")) CallLibrary(action);
}

void FileActions::RunProgram(const FileAction& action) {
  platform::Platform& p = run_.platform;
  // Without H "Yes", the program is handed to the shell and the setup goes on at once.
  if (!action.wait) {
    p.shell.Execute("", action.file, action.arguments, "", platform::kSwShowDefault);
    return;
  }
  // A path starting with "http" is opened by the shell rather than started as a process.
  if (action.file.rfind("http", 0) == 0) {
    p.shell.Execute("", action.file, "", "", platform::kSwShowDefault);
    return;
  }
  // The program is named first on its own command line, where programs
  // look for their arguments.
  std::string command = "\"" + action.file + "\"";
  if (!action.arguments.empty()) command += " " + action.arguments;
  auto process = p.process.Start(command, "", platform::kShowNormal);
  if (!process) {
    run_.LogEvent("file action: cannot start " + action.file);
    return;
  }
  // The exit status is not used.
  p.process.WaitPumping(*process);
}

void FileActions::CallLibrary(const FileAction& action) {
  // The buffer starts as the install folder and is handed, together with the function named in C,
  // to the library.
  std::string buffer = run_.folders.installDir;
  const std::optional<int> result =
      run_.platform.process.CallLibrary(action.file, action.arguments, buffer);
  if (!result) {
    run_.LogEvent("file action: " + action.file + " has no function " + action.arguments);
    return;
  }
  // A result of 1 asks for a cancel; any other result lets the setup go on.
  if (*result == 1 && cancel_) cancel_();
}

}  // namespace app
