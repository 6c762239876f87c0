// CQNEngine: applies one installation. Install starts a worker that runs
// the phases in their fixed order (file list, first uninstall records,
// files, shortcuts, system settings, services, uninstall registration)
// while the user-interface thread keeps pumping messages.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_set>

#include "archive/compress_media.h"
#include "archive/extract_progress.h"
#include "engine/action_context.h"
#include "engine/condition_record.h"
#include "engine/feature_lookup.h"
#include "engine/file_list.h"
#include "engine/folder_set.h"
#include "engine/macros.h"
#include "engine/registro.h"
#include "engine/script_variables.h"
#include "engine/uninstall_log.h"
#include "platform/platform.h"
#include "web/active_transfer.h"
#include "web/download.h"

namespace engine {

// The progress page as the engine sees it: its status line, its bar (the
// range and position of ExtractProgress) and the end of the run. Calls
// arrive on the user-interface thread.
class EngineProgress : public archive::ExtractProgress {
 public:
  virtual void SetStatus(const std::string& text) = 0;
  // A fatal error of the run, as the error box shows it.
  virtual void ErrorReported(int /*number*/, const std::string& /*message*/) {}
  virtual void InstallationFinished() {}
  // The download bar: shown for a download, "p,t,x" reports, hidden after.
  virtual void ShowDownloadBar() {}
  virtual void HideDownloadBar() {}
  virtual void DownloadProgress(const std::string& /*fields*/) {}
};

// What the frame copies into the engine when the installation starts.
struct EngineRunState {
  FolderSet folders;
  ScriptVariables variables;
  ConditionTable conditions;
  std::string scriptFile;      // setup.inf in the run folder
  std::string dataScriptFile;  // data.inf in the run folder
  std::string runFolderName;   // "qn%H%M%S"
  int32_t previewMode = 0;
  int32_t diskImageMedia = 0;
  // Where the payload lies and where a split build extracts it to.
  archive::CompressMedia payload;
  int32_t keepTemporaryFiles = 0;  // asked for by a file action
  int32_t skipToEnd = -1;          // 255 once the run was aborted
  // Feature selection; none selects everything.
  const FeatureLookup* features = nullptr;
  // False when the Minimal setup type is chosen and the feature is not in
  // its list; none accepts everything.
  std::function<bool(const std::string& feature)> inChosenSetupType;
  // The user cancelled the setup; none never cancels.
  std::function<bool()> userCancelled;
  // Where a cancel finds a download in progress; may be null.
  web::ActiveTransfer* transfer = nullptr;
  // Asked, on the user-interface thread, when an earlier run of this product
  // was killed: true rolls it back before this run installs, false ends this
  // run without installing (its log stays for a later setup). None rolls
  // back without asking, as an unattended run does.
  std::function<bool()> rollBackKilledRun;
  // Set when nobody is there to insert a disk (a silent run): told the
  // prompt it could not ask, from the worker; the extraction then fails.
  std::function<void(const std::string& prompt)> nobodyToAsk;
  // Where each phase and each change made are told, for the run log; none
  // keeps no record beyond the uninstall log.
  Logger actionLog;
};

// The action phases another unit provides; each may be empty.
struct EngineActions {
  std::function<void(ActionContext&)> shortcuts;     // program folders and shortcuts
  std::function<void(ActionContext&)> iniEntries;    // INI entries
  std::function<void(ActionContext&)> associations;  // file associations
  std::function<void(ActionContext&)> environment;   // environment variables
  std::function<void(ActionContext&)> services;      // services, in preview mode too
};

// The setup-error box: mode 1 asks Retry (1), Ignore (2) or Abort (3);
// mode 255 only shows the message.
using ErrorQuestion = std::function<int(const std::string& message, int mode)>;

// The file that marks a run in progress in the product's uninstall folder.
inline constexpr const char kRunMarkerName[] = "installing.run";

class CQNEngine : public platform::TimerOwner {
 public:
  using EventLogger = std::function<void(const std::string&)>;

  CQNEngine(platform::Platform& platform, EngineRunState state, EngineProgress* page,
            EventLogger logEvent);
  ~CQNEngine() override;
  CQNEngine(const CQNEngine&) = delete;
  CQNEngine& operator=(const CQNEngine&) = delete;

  // The engine starts with the standard actions; a test may replace them.
  void SetActions(EngineActions actions) { actions_ = std::move(actions); }
  // Replaces the message-box form of the setup-error box.
  void SetErrorQuestion(ErrorQuestion question) { errorQuestion_ = std::move(question); }

  // Runs the whole installation and returns when the worker has ended and
  // the temporary files are gone. Returns 1.
  int Install();
  int StartCopyNow() { return Install(); }

  // The phases, on the worker thread.
  void Iniciar();

  void SetStatus(const std::string& text);
  void SetProgressRange(int count);
  void ReportProgress(int index);
  void ErrorBox(int number, const std::string& message);
  void RemoveTemporaryFiles();
  bool MergeModulesNeedTheRunFolder() const;
  // The unpacked payload lies in the run folder, which goes after the run
  // with nothing reading its files meanwhile: the copy pass may move them.
  bool SourcesGoWithTheRunFolder() const;
  bool FileExists(const std::string& path) const;
  void LogUninstall(const std::string& kind, const std::string& value);
  // A web record: its address (the source line, with an optional condition
  // suffix) downloaded to the destination, with the page's download bar.
  web::DownloadResult DownloadFile(const std::string& sourceLine, const std::string& destination);

  void OnTimer(uint32_t id) override;

  // What the frame reads back after the run.
  int32_t skipToEnd() const { return skipToEnd_.load(); }
  // The last thing that went wrong (an error, a file the user was asked
  // about, an extraction that failed); empty when nothing did. Read once
  // the worker has ended.
  const std::string& problem() const { return problem_; }
  const std::string& sourceFolder() const { return sourceFolder_; }
  const std::string& uninstallLogPath() const { return uninstallLogPath_; }
  const std::string& uninstallFolder() const { return uninstallFolder_; }
  const std::string& osName() const { return osName_; }
  const FileList& fileList() const { return fileList_; }
  int fileCount() const { return static_cast<int>(fileList_.records.size()); }

  static constexpr uint32_t kProgressTimer = 1;

 private:
  // False when an earlier killed run was kept: nothing may be installed
  // over it.
  bool PreparePaths();
  bool LoadFileData(ActionContext& context);
  bool RunCopyPhase(ActionContext& context);
  bool ExtractSplitBuild();
  ActionContext MakeContext();
  int AskError(const std::string& message, int mode);
  void Abort();
  // Undoes what the uninstall log lists so far: the run did not finish.
  void RollBack();
  // The marker of a run in progress, in the uninstall folder: found by the
  // next setup of the product when this run is killed.
  std::string RunMarkerPath() const;
  bool RollBackKilledRun();
  void RememberFilesOfLastInstall();
  void MarkRunStarted();
  bool rollbackIncomplete_ = false;
  std::string problem_;
  // The copy phase's file positions: handed over without waiting.
  void PostProgress(int index);
  void Event(const std::string& text) const;
  void ToPage(std::function<void(EngineProgress&)> call);

  platform::Platform& platform_;
  EngineRunState state_;
  EngineProgress* page_;
  EventLogger logEvent_;
  MacroExpander expander_;
  CRegistro registro_;
  EngineActions actions_;
  ErrorQuestion errorQuestion_;

  std::string osName_;
  std::string sourceFolder_;
  std::string uninstallLogPath_;
  std::string uninstallFolder_;
  std::unique_ptr<UninstallLog> uninstallLog_;
  // FILE lines of the log this run replaces, folded as names compare.
  std::unordered_set<std::string> filesOfLastInstall_;
  FileList fileList_;
  std::atomic<int32_t> skipToEnd_;
  std::atomic<bool> workerDone_{false};
  std::atomic<int> postedPosition_{0};
  std::atomic<bool> positionPosted_{false};
};

}  // namespace engine
