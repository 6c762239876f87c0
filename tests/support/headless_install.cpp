/*
 * Runs one installation without windows and writes every outcome as a line on a single stream. A
 * copy of the caller's Platform has its event sink replaced by a printer; a RunContext built on
 * that copy is then prepared step by step, and the payload is unpacked unless the run uses
 * disk-image media. RunInstallation reports to PrintingProgress and navigates through
 * HeadlessWizard, whose aborted flag decides the result line and the return value. Each failure
 * before the run prints one "error" line and returns 1 without running the installation.
 */
#include "support/headless_install.h"

#include <stdexcept>
#include <string>

#include "app/features.h"
#include "app/installation_run.h"
#include "app/run_context.h"
#include "app/run_folders.h"
#include "app/setup_data.h"
#include "archive/compress.h"
#include "container/rijndael_file.h"
#include "engine/condition_reader.h"

namespace testsupport {

namespace {

// The progress page reduced to lines: each status once, the bar's range,
// errors; per-file positions are only counted, one line each would drown
// the rest.
class PrintingProgress : public engine::EngineProgress {
 public:
  explicit PrintingProgress(std::FILE* out) : out_(out) {}
  void SetStatus(const std::string& text) override { Line("status " + text); }
  // Only the range's upper bound is printed; the lower bound is ignored.
  void SetRange(int, int upper) override { Line("range " + std::to_string(upper)); }
  // Positions overwrite one another; only the last is printed, as "position N" when the
  // installation finishes, and it stays -1 if none arrived.
  void SetPosition(int position) override { last_ = position; }
  void ErrorReported(int number, const std::string& message) override {
    Line("error " + std::to_string(number) + " " + message);
  }
  void InstallationFinished() override { Line("position " + std::to_string(last_)); }
  void ShowDownloadBar() override { Line("download-bar show"); }
  void HideDownloadBar() override { Line("download-bar hide"); }
  void DownloadProgress(const std::string& fields) override { Line("download-bar " + fields); }

 private:
  // Flushed per line, so lines already written survive a crash later in the run.
  void Line(const std::string& text) {
    std::fprintf(out_, "%s\n", text.c_str());
    std::fflush(out_);
  }
  std::FILE* out_;
  int last_ = -1;
};

// Prints the twelve folders in a fixed order so two runs' outputs line up; TempFolder comes from
// the separate argument rather than from the FolderSet.
void PrintFolders(std::FILE* out, const engine::FolderSet& f, const std::string& tempFolder) {
  const std::pair<const char*, const std::string*> values[] = {
      {"WindowsFolder", &f.windowsFolder},   {"SystemFolder", &f.systemFolder},
      {"TempFolder", &tempFolder},           {"ProgramFilesFolder", &f.programFiles},
      {"CommonFilesFolder", &f.commonFiles}, {"AppDataFolder", &f.appData},
      {"PersonalFolder", &f.personal},       {"StartMenu", &f.startMenu},
      {"ProgramsMenu", &f.programsMenu},     {"Desktop", &f.desktop},
      {"InstallDir", &f.installDir},         {"CurrentDirectory", &f.currentDirectory},
  };
  for (const auto& [name, value] : values)
    std::fprintf(out, "folder %s=%s\n", name, value->c_str());
}

class PrintingEvents : public platform::EventSink {
 public:
  explicit PrintingEvents(std::FILE* out) : out_(out) {}
  // Same "event " prefix as the readers' log callback, so both kinds of message look alike in the
  // output.
  void Deliver(const std::string& line) override { std::fprintf(out_, "event %s\n", line.c_str()); }

 private:
  std::FILE* out_;
};

// The frame's navigation after the run: only the completion page (an
// aborted run) matters here.
class HeadlessWizard : public app::WizardNavigator {
 public:
  // Set only by ShowCompletePage; every other navigation call does nothing.
  bool aborted = false;
  void ShowNextPage() override {}
  void ShowCompletePage() override { aborted = true; }
  void ShowMergeModulesPage() override {}
  void RunFinishing() override {}
  void RunConditionsBoundTo(const std::string&) override {}
  void RunFileActionsBoundTo(const std::string&) override {}
  void RunAllFileActions() override {}
  void EndRunSoon() override {}
};

}  // namespace

int RunHeadlessInstallation(platform::Platform& platform, std::FILE* out,
                            std::string* uninstallLog) {
  auto log = [out](const std::string& text) { std::fprintf(out, "event %s\n", text.c_str()); };
  // The run's event log goes to the output instead of a monitor.
  PrintingEvents events(out);
  platform::Platform services = platform;
  // Every service is passed through from the caller except the event sink, which becomes the
  // printer.
  platform::Platform withEvents{services.files,   services.profile,  services.registry,
                                services.system,  services.process,  events,
                                services.ui,      services.shell,    services.services,
                                services.widgets, services.backdrop, services.http};
  app::RunContext run(withEvents);
  app::PrepareRunFolders(run);
  container::CRijndaelFILE cipher(&platform.files);
  try {
    // False means a script file was not found; a runtime_error thrown while loading also ends the
    // run with 1, printing its message.
    if (!app::LoadScriptFiles(run, cipher)) {
      std::fprintf(out, "error setup.nsx or data.nsx is missing in %s\n",
                   run.folders.currentDirectory.c_str());
      return 1;
    }
  } catch (const std::runtime_error& error) {
    std::fprintf(out, "error %s\n", error.what());
    return 1;
  }
  app::ReadSystemFolders(run);
  app::ReadProductSettings(run);
  // Conditions and both feature lists are read through the caller's profile service from the run's
  // script file, with their messages sent to log.
  run.conditions = engine::ReadConditions(platform.profile, run.state.scriptFile, log);
  run.features.LoadFeatures(platform.profile, run.state.scriptFile, log);
  run.features.LoadMinimalFeatures(platform.profile, run.state.scriptFile, log);

  // The start page's unpacking of the payload into the run folder.
  if (run.state.diskImageMedia != app::kSet) {
    archive::CCompress compress(archive::CompressServices::From(platform, {}), run.PayloadMedia());
    if (compress.UnCompress() != 1) {
      std::fprintf(out, "error the payload could not be unpacked (status %d)\n", compress.Status());
      return 1;
    }
  }

  PrintingProgress progress(out);
  HeadlessWizard wizard;
  // Returns once the installation ends; wizard.aborted tells whether the completion page was asked
  // for.
  app::RunInstallation(run, &progress, wizard);

  PrintFolders(out, run.folders, run.folders.tempFolder);
  // Expanded with the run's own macros, so the Windows folder and product code come from this run.
  const std::string logPath =
      run.ExpandMacros("<WindowsFolder>\\Installer\\<ProductCode>\\uninstall.log");
  std::fprintf(out, "uninstall-log %s\n", logPath.c_str());
  if (uninstallLog) *uninstallLog = logPath;
  std::fprintf(out, "result %s\n", wizard.aborted ? "aborted" : "installed");
  // Returns 1 for an aborted run and 0 otherwise, and only after every line has been printed.
  return wizard.aborted ? 1 : 0;
}

}  // namespace testsupport
