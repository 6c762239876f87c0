/*
 * Drives one installation on a worker thread while the calling thread pumps user-interface
 * messages. Install prepares the uninstall log paths, rolls back a killed earlier run when
 * allowed, and starts a worker that runs Iniciar. Iniciar loads the file list, writes the first
 * uninstall records and copies or extracts the files. Shortcuts, system settings and services
 * follow, then the uninstall registration. Status and progress reach the page only through the
 * user-interface thread, by Send (waiting) or, for copy positions, by Post. skipToEnd_ is shared
 * across threads: an abort sets it, and a set flag after the services phase rolls the run back
 * instead of registering it.
 */
#include "engine/engine.h"

#include <fstream>
#include <thread>

#include "archive/compress.h"
#include "archive/progress_steps.h"
#include "engine/associations.h"
#include "engine/conditions.h"
#include "engine/environment.h"
#include "engine/file_copy.h"
#include "engine/folder_path.h"
#include "engine/ini_entries.h"
#include "engine/installation_rollback.h"
#include "engine/os_name.h"
#include "engine/script_number.h"
#include "engine/service_install.h"
#include "engine/shortcuts.h"
#include "engine/uninstall_log_reader.h"
#include "engine/uninstall_registration.h"
#include "engine/web_file.h"
#include "platform/windows_text.h"

namespace engine {

namespace {

using platform::kSet;
// Upper bound for data.inf, 64 MiB; LoadFileData refuses a larger file before allocating room for
// its text.
constexpr size_t kMaxDataScript = 64u << 20;
const char kDestinationPrefix[] = "Destination Computer\\";
const char kErrorCaption[] = "Brasswick Quillon";

void RemoveAll(std::string& text, const std::string& what) {
  // Searches from the start after every erase, so an occurrence formed by joining the text around
  // a removed one is removed as well.
  for (size_t at; (at = text.find(what)) != std::string::npos;) text.erase(at, what.size());
}

}  // namespace

CQNEngine::CQNEngine(platform::Platform& platform, EngineRunState state, EngineProgress* page,
                     EventLogger logEvent)
    : platform_(platform),
      state_(std::move(state)),
      page_(page),
      logEvent_(std::move(logEvent)),
      expander_(MacroVariant::kEngine, state_.folders, state_.variables),
      registro_(platform.registry),
      skipToEnd_(state_.skipToEnd) {
  // The constructor installs the standard phases; SetActions may replace the whole set later, and
  // Iniciar skips any phase left empty.
  actions_.shortcuts = [](ActionContext& c) { CreateShortcuts(c); };
  actions_.iniEntries = [](ActionContext& c) { WriteIniEntries(c); };
  actions_.associations = [](ActionContext& c) { WriteAssociations(c); };
  actions_.environment = [](ActionContext& c) { WriteEnvironment(c); };
  actions_.services = [this](ActionContext& c) {
    // Abort on a refused service ends the installation like an aborted
    // copy: the product is not registered as installed.
    if (!CreateServices(c, [this](const std::string& text) { SetStatus(text); })) Abort();
  };
}

CQNEngine::~CQNEngine() {
  // Cancels the timers registered with this engine as owner, including the one Install sets.
  platform_.ui.KillTimers(this);
}

void CQNEngine::Event(const std::string& text) const {
  // A default-constructed logger turns every Event into a no-op.
  if (logEvent_) logEvent_(text);
}

void CQNEngine::ToPage(std::function<void(EngineProgress&)> call) {
  if (!page_) return;
  // The page belongs to the user-interface thread; the worker hands the
  // call over and waits, as a sent window message does.
  platform_.ui.Send([this, &call] { call(*page_); });
}

void CQNEngine::SetStatus(const std::string& text) {
  Log(state_.actionLog, "Status: " + text);
  // The status line goes to the action log even when there is no page.
  ToPage([&](EngineProgress& page) { page.SetStatus(text); });
}

void CQNEngine::SetProgressRange(int count) {
  ToPage([&](EngineProgress& page) { page.SetRange(0, count); });
}

void CQNEngine::ReportProgress(int index) {
  ToPage([&](EngineProgress& page) { page.SetPosition(index); });
}

void CQNEngine::PostProgress(int index) {
  if (!page_) return;
  // The worker leaves the newest position and asks the user-interface thread
  // once to show it; positions that arrive meanwhile replace it. A report
  // that waited for that thread cost more than copying a file whenever the
  // processor was busy.
  postedPosition_.store(index);
  // exchange returns the previous flag, so while a post is pending the stored position is all that
  // is needed. Positions 40, 41 and 42 arriving before the first post runs produce one post that
  // shows 42.
  if (positionPosted_.exchange(true)) return;
  platform_.ui.Post([this] {
    // The flag is cleared before the position is read, so a position stored after this read posts
    // again instead of being lost.
    positionPosted_.store(false);
    page_->SetPosition(postedPosition_.load());
  });
}

void CQNEngine::ErrorBox(int number, const std::string& message) {
  Event("Error " + std::to_string(number) + ": " + message);
  // Setting skipToEnd_ here makes the frame read the run as aborted; Iniciar returns right after
  // calling ErrorBox for a failed load.
  problem_ = message;
  skipToEnd_.store(kSet);
  ToPage([&](EngineProgress& page) { page.ErrorReported(number, message); });
  const std::string text = "Error Number: " + std::to_string(number) + "\r\nMessage: " + message;
  // The box is shown through Send, so the worker waits until the user closes it.
  platform_.ui.Send([&] { platform_.ui.ShowMessageBox(text, "", platform::kMbOk); });
}

bool CQNEngine::FileExists(const std::string& path) const {
  return platform_.files.Exists(path);
}

void CQNEngine::LogUninstall(const std::string& kind, const std::string& value) {
  if (uninstallLog_) uninstallLog_->LogUninstall(kind, value);
}

void CQNEngine::OnTimer(uint32_t id) {
  // Other timer ids are ignored; the progress timer is stopped at its first tick.
  if (id == kProgressTimer) platform_.ui.KillTimer(this, id);
}

int CQNEngine::AskError(const std::string& message, int mode) {
  problem_ = message;
  // The replacement answers directly on the calling thread, and no message box is shown.
  if (errorQuestion_) return errorQuestion_(message, mode);
  int answer = 0;
  platform_.ui.Send([&] {
    if (mode == kSet) {
      platform_.ui.ShowMessageBox(message, kErrorCaption, platform::kMbOk | platform::kMbIconError);
      // Mode 255 only informs, and it answers Abort (3) so callers stop as they would after an
      // abort.
      answer = 3;
      return;
    }
    const int button = platform_.ui.ShowMessageBox(
        message, kErrorCaption, platform::kMbAbortRetryIgnore | platform::kMbIconError);
    // Retry gives 1, Abort gives 3, and any other button result gives 2.
    answer = button == platform::kIdRetry ? 1 : button == platform::kIdAbort ? 3 : 2;
  });
  return answer;
}

void CQNEngine::Abort() {
  // The temporary files go first, then the flag is set that Iniciar checks after the services
  // phase.
  RemoveTemporaryFiles();
  skipToEnd_.store(kSet);
}

void CQNEngine::RollBack() {
  // Preview mode changed nothing that the log lists as made.
  if (state_.previewMode == kSet) return;
  // Read, then removed with its folder: not held open meanwhile.
  if (uninstallLog_) uninstallLog_->Close();
  SetStatus("Removing the files installed...");
  // Unlike RollBackKilledRun, this passes the installation folder as well.
  const UndoReport report =
      RollBackInstallation(platform_, uninstallLogPath_, uninstallFolder_,
                           state_.folders.installDir, [this](const std::string& t) { Event(t); });
  if (report.failed > 0) {
    // This keeps the run marker in place in Install, so the next setup finds the partial run and
    // tries the rollback again.
    rollbackIncomplete_ = true;
    Event("the installation could not be rolled back completely");
  }
}

std::string CQNEngine::RunMarkerPath() const {
  return uninstallFolder_ + kRunMarkerName;
}

bool CQNEngine::RollBackKilledRun() {
  platform::Files& files = platform_.files;
  // With no marker or no log, the earlier run ended normally or never started: there is nothing to
  // roll back, and installing goes on.
  if (!files.Exists(RunMarkerPath()) || !files.Exists(uninstallLogPath_)) return true;
  Event("an earlier installation of this product did not finish");
  // Installing over it would replace its log and lose track of its files.
  if (state_.rollBackKilledRun && !state_.rollBackKilledRun()) {
    Event("the earlier installation is kept: this setup ends without installing");
    return false;
  }
  Event("rolling back the earlier installation");
  const UndoReport report = RollBackInstallation(platform_, uninstallLogPath_, uninstallFolder_, "",
                                                 [this](const std::string& t) { Event(t); });
  // Unlike RollBack, this does not set rollbackIncomplete_; the new run still goes ahead.
  if (report.failed > 0) Event("the earlier installation could not be rolled back completely");
  return true;
}

void CQNEngine::RememberFilesOfLastInstall() {
  // Cleared first, so a missing or unreadable log leaves an empty set and installedBefore is false
  // for every path.
  filesOfLastInstall_.clear();
  if (!platform_.files.Exists(uninstallLogPath_)) return;
  UninstallLogContents last;
  std::string error;
  if (!ReadUninstallLog(platform_.files, uninstallLogPath_, &last, &error)) {
    Event("the last installation's log cannot be read: " + error);
    return;
  }
  for (const UninstallEntry& entry : last.entries)
    if (entry.kind == UninstallKind::kFile)
      filesOfLastInstall_.insert(platform::FoldName(entry.value));
}

void CQNEngine::MarkRunStarted() {
  platform::Files& files = platform_.files;
  // The uninstall folder may not exist yet on a first install, and the marker needs it.
  CreateFolderPath(files, uninstallFolder_);
  std::ofstream marker(files.NativePath(RunMarkerPath()), std::ios::binary | std::ios::trunc);
  // A marker that cannot be written is only logged: the run proceeds, but the next setup would not
  // see it if this run were killed.
  if (!marker) Event("cannot write " + RunMarkerPath());
}

bool CQNEngine::PreparePaths() {
  const FolderSet& f = state_.folders;
  // The source folder is chosen by precedence: a split build overrides disk-image media, which
  // overrides the unpacked run folder under the temp folder.
  sourceFolder_ = f.tempFolder + state_.runFolderName + "\\";
  if (state_.diskImageMedia == kSet) sourceFolder_ = f.currentDirectory + "DiskImage1\\";
  if (state_.payload.IsSplitBuild()) sourceFolder_ = f.currentDirectory;
  uninstallLogPath_ =
      expander_.ExpandMacros("<WindowsFolder>\\Installer\\<ProductCode>\\uninstall.log");
  uninstallFolder_ = expander_.ExpandMacros("<WindowsFolder>\\Installer\\<ProductCode>\\");
  uninstallLog_ = std::make_unique<UninstallLog>(platform_.files, uninstallLogPath_,
                                                 [this](const std::string& t) { Event(t); });
  if (state_.actionLog)
    uninstallLog_->SetWatcher(
        [log = state_.actionLog](const std::string& line) { log("Uninstall log: " + line); });
  // A run that was killed left its log and its marker: what it made goes
  // before this run starts a fresh log over it.
  if (state_.previewMode != kSet) {
    // Order matters: the killed run is rolled back and the last log is read before Reset starts
    // the new log over the same path.
    if (!RollBackKilledRun()) return false;
    RememberFilesOfLastInstall();
    uninstallLog_->Reset();
    MarkRunStarted();
  } else {
    // Preview mode neither rolls back nor writes a marker, but it still starts an empty log.
    uninstallLog_->Reset();
  }
  return true;
}

int CQNEngine::Install() {
  if (!PreparePaths()) {
    // The early exit skips the worker, the timer and the marker removal, but it still tells the
    // page the run is finished.
    problem_ = "an earlier installation of this product did not finish and was kept";
    // Ends as an aborted run does; the kept log and marker stay untouched.
    skipToEnd_.store(kSet);
    if (page_) page_->InstallationFinished();
    if (state_.previewMode != kSet) RemoveTemporaryFiles();
    return 1;
  }
  platform_.ui.SetTimer(this, kProgressTimer, 1000);
  Event("ATL BACK 1");
  // Reset before the worker starts, so a second Install does not see the flag left by the first.
  workerDone_.store(false);
  platform_.ui.WorkerStarted();
  std::thread worker([this] {
    Event("StartCopyNowTH 1");
    Iniciar();
    Event("StartCopyNowTH 11");
    Event("StartCopyNowTH 2");
    workerDone_.store(true);
    platform_.ui.WorkerEnded();
  });
  Event("ATL BACK 2");
  // The worker sends its status and progress to the page on this thread,
  // so this thread dispatches until the worker is gone, even past a quit.
  while (!workerDone_.load()) {
    // workerDone_ is checked both in the pump's predicate and by the loop, so pumping ends once
    // the worker's last line has run even if no message follows it.
    if (!platform_.ui.PumpUntil([this] { return workerDone_.load(); })) std::this_thread::yield();
  }
  // join comes only after the loop, because the worker may still be inside a Send to this thread,
  // which needs the pump to return.
  worker.join();
  // The maintenance program and a later setup read and remove the log.
  uninstallLog_->Close();
  // The run ended (finished or rolled back): nothing is left for the next
  // setup to roll back, unless the rollback itself could not finish.
  if (!rollbackIncomplete_ && platform_.files.Exists(RunMarkerPath())) {
    platform_.files.RemoveFile(RunMarkerPath());
    // A run that stopped before its first line (no file list) made the
    // folder for the marker alone.
    bool empty = true;
    for (const platform::FindEntry& entry : platform_.files.Find(uninstallFolder_ + "*"))
      empty = empty && (entry.name == "." || entry.name == "..");
    if (empty) platform_.files.RemoveEmptyDirectory(uninstallFolder_);
  }
  // A position still on its way reaches the page before the last one, and
  // nothing posted outlives the engine.
  while (positionPosted_.load()) {
    if (!platform_.ui.PumpUntil([this] { return !positionPosted_.load(); }))
      std::this_thread::yield();
  }
  Event("ATL BACK 3");
  // The bar is set to the full count whether or not the run finished, and only after every pending
  // post, so no older position replaces it.
  ReportProgress(fileCount());
  if (page_) page_->InstallationFinished();
  Event("ATL BACK 5");
  Event("m1");
  if (state_.previewMode != kSet) RemoveTemporaryFiles();
  Event("m2");
  return 1;
}

ActionContext CQNEngine::MakeContext() {
  ActionContext context{platform_,
                        expander_,
                        state_.folders,
                        *uninstallLog_,
                        [this](const std::string& t) { Event(t); },
                        state_.scriptFile,
                        sourceFolder_,
                        osName_,
                        {},
                        {},
                        {}};
  const FeatureLookup* features = state_.features;
  context.featureSelected = [features](const std::string& name) {
    // Without a feature lookup, every feature counts as selected.
    return features == nullptr || FeatureSelected(*features, name);
  };
  context.askRetryIgnoreAbort = [this](const std::string& message) { return AskError(message, 1); };
  context.installedBefore = [this](const std::string& path) {
    // Lets an action tell whether a path was listed as a file in the log this run replaced.
    return filesOfLastInstall_.count(platform::FoldName(path)) != 0;
  };
  return context;
}

bool CQNEngine::LoadFileData(ActionContext& context) {
  platform::Files& files = platform_.files;
  const std::string& path = state_.dataScriptFile;
  // A missing data script, or a directory at its path, fails the load, which Iniciar reports as
  // error 1.
  if (!files.Exists(path) || files.IsDirectory(path)) return false;
  std::ifstream in(files.NativePath(path), std::ios::binary | std::ios::ate);
  if (!in) return false;
  const std::streamoff size = in.tellg();
  // tellg yields -1 when the size cannot be determined, so a negative size is refused too.
  if (size < 0 || static_cast<uint64_t>(size) > kMaxDataScript) {
    Event("data.inf: larger than the engine reads, refused");
    return false;
  }
  in.seekg(0);
  std::string text(static_cast<size_t>(size), '\0');
  in.read(text.data(), size);
  // A short read also fails the load rather than parsing a truncated list.
  if (!in) return false;

  fileList_ = ParseFileList(text, [this](const std::string& t) { Event(t); });
  // Records the number of file records parsed, before any directory lines are logged.
  LogUninstall("TOTALFILE", std::to_string(fileCount()));
  SetStatus("Creating directories...");
  CreateFolderPath(files, uninstallFolder_);
  CreateFolderPath(files, state_.folders.installDir);
  // The installation folder is logged as DIR even when it existed already.
  LogUninstall("DIR", state_.folders.installDir);
  for (const std::string& directory : fileList_.directories) {
    std::string folder = directory;
    RemoveAll(folder, kDestinationPrefix);
    // The prefix is dropped before macro expansion, so "Destination Computer\<X>\Bin" expands only
    // "<X>\Bin".
    folder = context.Expand(folder);
    CreateFolderPath(files, folder);
    LogUninstall("DIR", folder);
  }
  return true;
}

bool CQNEngine::ExtractSplitBuild() {
  archive::CompressServices services = archive::CompressServices::From(platform_, logEvent_);
  services.nobodyToAsk = state_.nobodyToAsk;
  archive::CCompress compress(std::move(services), state_.payload);
  compress.SetProgressWindow(page_);
  compress.SetEngine(uninstallLog_.get());
  compress.SetCalledFromWorker(true);
  // UnCompress returns 1 on success. Any other value builds problem_ from the cabinet path, the
  // extractor's own problem if it has one, and the count of files already extracted.
  if (compress.UnCompress() == 1) return true;
  problem_ = "the files could not be extracted from " + state_.payload.CabinetPath() +
             (compress.Problem().empty() ? std::string() : ": " + compress.Problem()) + " (" +
             std::to_string(compress.FilesDone()) + " files extracted)";
  Event(problem_);
  return false;
}

bool CQNEngine::RunCopyPhase(ActionContext& context) {
  SetStatus("Please Wait, Copying Files...");
  // A split build extracts its payload instead of copying, in preview mode too, since this test
  // comes first.
  if (state_.payload.IsSplitBuild()) return ExtractSplitBuild();
  if (state_.previewMode == kSet) return true;
  FileCopyHooks hooks;
  // ProgressSteps is captured by value in a mutable lambda, so the copy pass keeps one step
  // counter, and only the steps it reports as due are posted.
  hooks.reportProgress = [this, steps = archive::ProgressSteps(fileCount())](int index) mutable {
    if (steps.Due(index)) PostProgress(index);
  };
  hooks.userCancelled = state_.userCancelled;
  hooks.inChosenSetupType = state_.inChosenSetupType;
  hooks.showAbortMessage = [this](const std::string& message) { AskError(message, kSet); };
  hooks.onAbort = [this] { Abort(); };
  hooks.downloadFile = [this](const std::string& sourceLine, const std::string& destination) {
    return DownloadFile(sourceLine, destination);
  };
  hooks.takeSources = SourcesGoWithTheRunFolder();
  // Any result other than kCopyGoOn counts as a failed copy, which Iniciar rolls back.
  return CopyFiles(context, registro_, fileList_.records, hooks) == kCopyGoOn;
}

void CQNEngine::Iniciar() {
  // COM is initialised by the platform services that need it (shell links).
  osName_ = OsNameFor(platform_.system.Version());
  ActionContext context = MakeContext();
  const bool preview = state_.previewMode == kSet;

  SetStatus("Loading data information...");
  if (!LoadFileData(context)) {
    ErrorBox(1, "LoadFileData() - Error");
    return;
  }
  UninstallPaths paths{uninstallFolder_, state_.runFolderName};
  // RegisterUninstallFirst comes before the copy; RegisterUninstall, after the services, uses the
  // same paths.
  RegisterUninstallFirst(context, paths);
  SetProgressRange(fileCount());

  if (!RunCopyPhase(context)) {
    // A failed copy also sets skipToEnd_ so the frame reads the run as aborted, then undoes what
    // the log lists.
    skipToEnd_.store(kSet);
    RollBack();
    return;
  }

  SetStatus("Please Wait, Creating Shortcuts...");
  if (!preview && actions_.shortcuts) actions_.shortcuts(context);

  SetStatus("Please Wait, Setting system...");
  if (!preview) {
    if (actions_.iniEntries) actions_.iniEntries(context);
    WriteRegistryEntries(context, registro_);
    if (actions_.associations) actions_.associations(context);
    if (actions_.environment) actions_.environment(context);
  }
  // Services run in preview mode too; a refused service calls Abort, which the check below turns
  // into a rollback.
  if (actions_.services) actions_.services(context);
  // Any earlier Abort or ErrorBox also sets this flag, so any of them ends the run here without
  // registration.
  if (skipToEnd_.load() == kSet) {
    RollBack();
    return;
  }

  SetStatus("Finishing settings...");
  // Only a run that reaches this point registers; a rolled-back run leaves the product
  // unregistered.
  if (!preview) RegisterUninstall(context, registro_, paths);
}

web::DownloadResult CQNEngine::DownloadFile(const std::string& sourceLine,
                                            const std::string& destination) {
  // WebConditionOf gives an empty name when the source line has no condition suffix, and then
  // nothing is shown.
  const std::string condition = WebConditionOf(sourceLine);
  if (!condition.empty()) {
    // The condition is only shown; the download happens either way.
    const bool holds = ConditionEvaluator(state_.conditions, expander_).ConditionHolds(condition);
    platform_.ui.Send(
        [&] { platform_.ui.ShowMessageBox(holds ? "TRUE" : "FALSE", "", platform::kMbOk); });
  }
  ToPage([](EngineProgress& page) { page.ShowDownloadBar(); });
  web::DownloadHooks hooks;
  hooks.cancelRequested = state_.userCancelled;
  hooks.report = [this](const std::string& fields) {
    ToPage([&](EngineProgress& page) { page.DownloadProgress(fields); });
  };
  hooks.showMessage = [this](const std::string& text) {
    platform_.ui.Send([&] { platform_.ui.ShowMessageBox(text, "", platform::kMbOk); });
  };
  hooks.log = [this](const std::string& line) { Event(line); };
  hooks.active = state_.transfer;
  const web::DownloadOutcome outcome =
      web::Download(platform_, WebAddressOf(sourceLine), destination, hooks, false);
  ToPage([](EngineProgress& page) { page.HideDownloadBar(); });
  return outcome.result;
}

bool CQNEngine::MergeModulesNeedTheRunFolder() const {
  // The finishing step installs them from there.
  return ScriptInt(platform_.profile.Read(state_.scriptFile, "MERGEMODULES", "TOTAL")) != 0;
}

bool CQNEngine::SourcesGoWithTheRunFolder() const {
  // Disk-image and split-build sources lie on the media, not in the run folder, so they are never
  // handed to the copy pass.
  if (state_.diskImageMedia == kSet || state_.payload.IsSplitBuild()) return false;  // the media
  // File actions may still use the unpacked files after the copy.
  return state_.keepTemporaryFiles != kSet && !MergeModulesNeedTheRunFolder();
}

void CQNEngine::RemoveTemporaryFiles() {
  // Kept files also skip the status line, unlike merge modules below, which set the status and
  // then keep the folder.
  if (state_.keepTemporaryFiles == kSet) return;
  SetStatus("Removing temporary files...");
  if (MergeModulesNeedTheRunFolder()) return;
  const std::string folder = expander_.ExpandMacros("<TempFolder>" + state_.runFolderName);
  Event("1");
  Event(folder);
  if (platform_.files.Exists(folder)) DeleteShell(platform_.files, folder);
  Event("DEL TREE OK!");
}

}  // namespace engine
