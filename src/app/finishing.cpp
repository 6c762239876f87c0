/*
 * Carries out the end of a setup run: the MERGEMODULES entries between the progress and completion
 * pages, and then what Finish does. InstallMergeModules filters each entry by system mask, feature
 * and condition, then runs its program or the merge-module package and waits for it. It then
 * clears the pending flag, removes the run folder and moves the wizard on. Finish runs the actions
 * and conditions bound to the Finish button, starts the chosen program and readme, may ask to
 * restart, then removes the run folder and asks the wizard to end. RemoveRunFolder keeps the
 * folder while either pending flag is set, so each caller clears its flag first.
 */
#include "app/finishing.h"

#include "app/file_action_mask.h"
#include "engine/harbor_meeting.h"
#include "engine/os_name.h"
#include "engine/script_number.h"
#include "pages/cancel_setup.h"
#include "platform/windows_text.h"

namespace app {

namespace {

const char kRestartQuestion[] =
    "You must restart your system for the configuration changes made to <ProductName> to take "
    "effect. Click Yes to restart now or No if you plan to restart later.";
const char kRestartFailed[] = "Can't restart! Please restart manually your computer!";
const char kFinishButtonPage[] = "After Click Finish Button";

// Each search resumes after the inserted text, so a replacement that contains `from` is not
// replaced again.
std::string ReplaceAll(std::string text, const std::string& from, const std::string& to) {
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

}  // namespace

void Finishing::RunProgramAndWait(const std::string& program, const std::string& parameters) {
  platform::Platform& p = run_.platform;
  // Web addresses go to the shell and are not waited for.
  if (program.rfind("http", 0) == 0) {
    p.shell.Execute("", program, "", "", platform::kSwShowDefault);
    return;
  }
  // The program is named first on its own command line, so that it finds
  // its parameters where programs look for them.
  std::string command = "\"" + program + "\"";
  if (!parameters.empty()) command += " " + parameters;
  // A program that cannot start is skipped without a log line.
  if (auto process = p.process.Start(command, "", platform::kShowNormal))
    p.process.WaitPumping(*process);
}

void Finishing::RunCommandAndWait(const std::string& command) {
  platform::Platform& p = run_.platform;
  if (auto process = p.process.Start(command, "", platform::kShowNormal))
    p.process.WaitPumping(*process);
}

std::string Finishing::MergeModulePackage() const {
  const platform::Files& files = run_.platform.files;
  const std::string& setupFolder = run_.folders.currentDirectory;
  // The package beside the setup wins when both exist.
  const std::string beside = setupFolder + "mergemod.msi";
  const std::string support = setupFolder + "SupportFiles\\mergemod.msi";
  if (files.Exists(beside)) return beside;
  if (files.Exists(support)) return support;
  return {};
}

void Finishing::InstallMergeModules() {
  auto read = [this](const std::string& key) { return run_.ReadScript("MERGEMODULES", key); };
  const std::string osName = engine::OsNameFor(run_.platform.system.Version());
  // A TOTAL above 1000 is cut to 1000, with a log line.
  int total = engine::ScriptInt(read("TOTAL"));
  if (total > kMaxMergeModules) {
    run_.LogEvent("MERGEMODULES TOTAL=" + std::to_string(total) + ": only the first " +
                  std::to_string(kMaxMergeModules) + " entries are installed");
    total = kMaxMergeModules;
  }
  for (int i = 0; i < total; ++i) {
    const std::string n = std::to_string(i);
    // E is the system mask, F the feature and G the condition; an entry that fails any of them is
    // skipped.
    if (!FileActionMaskAllows(engine::ScriptInt(read("E" + n)), osName)) continue;
    if (!run_.features.IsFeatureSelected(read("F" + n))) continue;
    if (!run_.ConditionHolds(read("G" + n))) continue;
    const std::string program = read("C" + n);
    // Lower-casing lets ".EXE" count too; such an entry runs with D as its parameters, and
    // <ResourceDir> points at the setup folder's SupportFiles.
    if (platform::LowerName(program).find(".exe") != std::string::npos) {
      RunProgramAndWait(
          ReplaceAll(program, "<ResourceDir>", run_.folders.currentDirectory + "SupportFiles"),
          read("D" + n));
      continue;
    }
    // Any other entry installs the merge-module package quietly through msiexec, once for each
    // such entry, when a package exists.
    const std::string package = MergeModulePackage();
    if (!package.empty())
      RunCommandAndWait(run_.ExpandMacros("<SystemFolder>\\msiexec.exe /i \"" + package + "\" /q"));
  }
  run_.LogEvent("w1");
  // Cleared before RemoveRunFolder, which keeps the folder while this flag is set.
  run_.state.mergeModulesPending = kClear;
  RemoveRunFolder();
  run_.LogEvent("w2");
  run_.LogEvent("w3");
  wizard_.ShowNextPage();
}

void Finishing::AskForRestart() {
  platform::Platform& p = run_.platform;
  if (run_.options.noRestart) {
    run_.outcome.NeedRestart("a restart is needed; the command line said not to restart");
    return;
  }
  // A message-kind box, with the product name expanded into the question.
  pages::CCancelSetup box(p, boxes_, pages::CCancelSetup::kMessage,
                          run_.ExpandMacros(kRestartQuestion));
  // Any answer but OK puts the restart off, and the outcome records that.
  if (box.DoModal() != platform::kIdOk) {
    run_.outcome.NeedRestart("a restart is needed and was put off");
    return;
  }
  run_.LogEvent("Restarting the system");
  // On success nothing more is done; on refusal the outcome records it and the user is told to
  // restart by hand.
  if (p.process.RestartSystem()) return;
  run_.outcome.NeedRestart("a restart is needed; the system refused to restart");
  p.ui.ShowMessageBox(kRestartFailed, "", platform::kMbOk);
}

void Finishing::Finish() {
  SetupState& s = run_.state;
  platform::Platform& p = run_.platform;
  // Started only for that product, and only when the temporary folder holds firstrun.ini.
  if (engine::IsHarborMeeting(run_.folders.productName) &&
      p.files.Exists(run_.folders.tempFolder + "firstrun.ini"))
    p.shell.Execute("", run_.folders.installDir + "HarborPlugin.exe", "", "",
                    platform::kSwShowDefault);
  wizard_.RunFileActionsBoundTo(kFinishButtonPage);
  // A hidden run also runs every action, whatever page it is bound to.
  if (s.hiddenRun == kHiddenRunStarted) wizard_.RunAllFileActions();
  wizard_.RunConditionsBoundTo(kFinishButtonPage);

  // The script itself went with the run folder after the installation;
  // its settings were kept and are expanded now, with the folder the pages
  // chose.
  const std::string program = run_.ExpandMacros(s.product.runAfterFinish);
  const std::string readme = run_.ExpandMacros(s.product.readmeFile);
  const std::string parameters = run_.ExpandMacros(s.product.runParameters);
  // The program must exist and not be a folder; it starts with its own folder as the current
  // folder.
  if (s.launchProgramChosen == kSet && !program.empty() && p.files.Exists(program) &&
      !p.files.IsDirectory(program)) {
    p.files.ChangeDirectory(platform::ParentWithBackslash(program));
    p.shell.Execute("", program, parameters, "", platform::kSwShowDefault);
  }
  if (s.showReadmeChosen == kSet && !readme.empty() && p.files.Exists(readme))
    p.shell.Execute("", readme, "", "", platform::kSwShowDefault);
  // No restart question is asked when the run skipped to the end.
  if (s.skipToEnd != kSet && s.product.restartRequired == kSet) AskForRestart();

  run_.LogEvent("z1");
  // Every action has had its turn now: the files kept for them go too.
  if (s.finishActionsPending == kSet || s.keepTemporaryFiles == kSet) {
    s.finishActionsPending = kClear;
    s.keepTemporaryFiles = kClear;
    RemoveRunFolder();
  }
  run_.LogEvent("z2");
  wizard_.EndRunSoon();
}

void Finishing::RemoveRunFolder() {
  const SetupState& s = run_.state;
  if (s.finishActionsPending == kSet || s.mergeModulesPending == kSet) return;
  // Without a name the path would be the temporary folder itself.
  if (s.runFolderName.empty()) return;
  const std::string folder = run_.folders.tempFolder + s.runFolderName;
  platform::Files& files = run_.platform.files;
  // Only an existing folder is removed.
  if (files.IsDirectory(folder)) files.RemoveTree(folder);
}

}  // namespace app
