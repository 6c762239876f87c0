#include "app/finishing.h"

#include "app/file_action_mask.h"
#include "app/main_frame.h"
#include "engine/os_name.h"
#include "engine/script_number.h"
#include "pages/cancel_setup.h"
#include "platform/windows_text.h"

namespace app {

namespace {

const char kHarborMeeting[] = "Harbor Meeting";
const char kRestartQuestion[] =
    "You must restart your system for the configuration changes made to <ProductName> to take "
    "effect. Click Yes to restart now or No if you plan to restart later.";
const char kRestartFailed[] = "Can't restart! Please restart manually your computer!";
const char kFinishButtonPage[] = "After Click Finish Button";

std::string ReplaceAll(std::string text, const std::string& from, const std::string& to) {
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

}  // namespace

std::string Finishing::Read(const std::string& section, const std::string& key) const {
  return frame_.platform().profile.Read(frame_.state().scriptFile, section, key);
}

void Finishing::RunProgramAndWait(const std::string& program, const std::string& parameters) {
  platform::Platform& p = frame_.platform();
  if (program.rfind("http", 0) == 0) {
    p.shell.Execute("", program, "", "", platform::kSwShowDefault);
    return;
  }
  // The program is named first on its own command line, so that it finds
  // its parameters where programs look for them.
  std::string command = "\"" + program + "\"";
  if (!parameters.empty()) command += " " + parameters;
  if (auto process = p.process.Start(command, "", platform::kShowNormal))
    p.process.WaitPumping(*process);
}

void Finishing::RunCommandAndWait(const std::string& command) {
  platform::Platform& p = frame_.platform();
  if (auto process = p.process.Start(command, "", platform::kShowNormal))
    p.process.WaitPumping(*process);
}

std::string Finishing::MergeModulePackage() const {
  const SetupState& s = frame_.state();
  const platform::Files& files = frame_.platform().files;
  const std::string beside = s.setupFolder + "mergemod.msi";
  const std::string support = s.setupFolder + "SupportFiles\\mergemod.msi";
  if (files.Exists(beside)) return beside;
  if (files.Exists(support)) return support;
  return {};
}

void Finishing::InstallMergeModules() {
  SetupState& s = frame_.state();
  const std::string osName = engine::OsNameFor(frame_.platform().system.Version());
  int total = engine::ScriptInt(Read("MERGEMODULES", "TOTAL"));
  if (total > kMaxMergeModules) {
    frame_.LogEvent("MERGEMODULES TOTAL=" + std::to_string(total) + ": only the first " +
                    std::to_string(kMaxMergeModules) + " entries are installed");
    total = kMaxMergeModules;
  }
  for (int i = 0; i < total; ++i) {
    const std::string n = std::to_string(i);
    if (!FileActionMaskAllows(engine::ScriptInt(Read("MERGEMODULES", "E" + n)), osName)) continue;
    if (!frame_.features().IsFeatureSelected(Read("MERGEMODULES", "F" + n))) continue;
    if (!frame_.ConditionHolds(Read("MERGEMODULES", "G" + n))) continue;
    const std::string program = Read("MERGEMODULES", "C" + n);
    if (platform::LowerName(program).find(".exe") != std::string::npos) {
      RunProgramAndWait(ReplaceAll(program, "<ResourceDir>", s.setupFolder + "SupportFiles"),
                        Read("MERGEMODULES", "D" + n));
      continue;
    }
    const std::string package = MergeModulePackage();
    if (!package.empty())
      RunCommandAndWait(
          frame_.ExpandMacros("<SystemFolder>\\msiexec.exe /i \"" + package + "\" /q"));
  }
  frame_.LogEvent("w1");
  s.mergeModulesPending = kClear;
  RemoveRunFolder();
  frame_.LogEvent("w2");
  frame_.LogEvent("w3");
  frame_.ShowNextPage();
}

void Finishing::AskForRestart() {
  platform::Platform& p = frame_.platform();
  pages::CCancelSetup box(p, frame_, pages::CCancelSetup::kMessage,
                          frame_.ExpandMacros(kRestartQuestion));
  if (box.DoModal() != platform::kIdOk) return;
  if (!p.process.RestartSystem()) p.ui.ShowMessageBox(kRestartFailed, "", platform::kMbOk);
}

void Finishing::Finish() {
  SetupState& s = frame_.state();
  platform::Platform& p = frame_.platform();
  if (s.product.productName == kHarborMeeting && p.files.Exists(s.tempFolder + "firstrun.ini"))
    p.shell.Execute("", s.product.publishedInstallDir + "HarborPlugin.exe", "", "",
                    platform::kSwShowDefault);
  // File actions bound to Finish are not part of this build; the
  // conditions bound to it are.
  frame_.RunConditionsBoundTo(kFinishButtonPage);

  // The script itself went with the run folder after the installation;
  // its settings were kept and are expanded now, with the folder the pages
  // chose.
  const std::string program = frame_.ExpandMacros(s.product.runAfterFinish);
  const std::string readme = frame_.ExpandMacros(s.product.readmeFile);
  const std::string parameters = frame_.ExpandMacros(s.product.runParameters);
  if (s.launchProgramChosen == kSet && !program.empty() && p.files.Exists(program) &&
      !p.files.IsDirectory(program)) {
    p.files.ChangeDirectory(platform::ParentWithBackslash(program));
    p.shell.Execute("", program, parameters, "", platform::kSwShowDefault);
  }
  if (s.showReadmeChosen == kSet && !readme.empty() && p.files.Exists(readme))
    p.shell.Execute("", readme, "", "", platform::kSwShowDefault);
  if (s.skipToEnd != kSet && s.product.restartRequired == kSet) AskForRestart();

  frame_.LogEvent("z1");
  if (s.finishActionsPending == kSet) {
    s.finishActionsPending = kClear;
    RemoveRunFolder();
  }
  frame_.LogEvent("z2");
  p.ui.SetTimer(&frame_, CMainFrame::kTimerEnd, 400);
}

void Finishing::RemoveRunFolder() {
  const SetupState& s = frame_.state();
  if (s.finishActionsPending == kSet || s.mergeModulesPending == kSet) return;
  // Without a name the path would be the temporary folder itself.
  if (s.runFolderName.empty()) return;
  const std::string folder = s.tempFolder + s.runFolderName;
  platform::Files& files = frame_.platform().files;
  if (files.IsDirectory(folder)) files.RemoveTree(folder);
}

}  // namespace app
