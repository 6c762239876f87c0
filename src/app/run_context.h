// Everything one setup run knows, in one value the main frame owns and
// hands to each stage of the run (the page host, the page sequence, the
// installation run, finishing): the services it runs on, its own state, the
// macro values, variables, conditions and features, and the event log.
// Each fact has one home here; what can be derived is derived on demand.
#pragma once

#include <string>

#include "app/ending_process.h"
#include "app/event_log.h"
#include "app/features.h"
#include "app/message_path.h"
#include "app/run_outcome.h"
#include "app/setup_log.h"
#include "app/setup_options.h"
#include "app/setup_state.h"
#include "archive/compress_media.h"
#include "engine/condition_record.h"
#include "engine/engine_log.h"
#include "engine/folder_set.h"
#include "engine/macros.h"
#include "engine/script_variables.h"
#include "platform/platform.h"
#include "sysinfo/version_record.h"
#include "web/active_transfer.h"

namespace app {

struct RunContext {
  explicit RunContext(platform::Platform& services);
  RunContext(const RunContext&) = delete;
  RunContext& operator=(const RunContext&) = delete;

  EventLog eventLog;
  // What the command line asked for, the run log and how the run ended.
  SetupOptions options;
  // Written from any thread, and by stages that only read the run.
  mutable SetupLog log;
  RunOutcome outcome;

 private:
  // In front of the backend's services: every box, dialog, popup menu and
  // folder browser goes through the message path, and an early end exits
  // with the outcome's status.
  MessagePath messages_{options, log};
  MessagePathUi ui_;
  MessagePathWidgets widgets_;
  MessagePathShell shell_;
  EndingProcess process_;

 public:
  // The services the run uses, with the three above in front.
  platform::Platform platform;
  SetupState state;
  // The macro values: machine folders, the product, the user and the
  // installation folder (the one the pages show and change).
  engine::FolderSet folders;
  engine::ScriptVariables variables;
  engine::ConditionTable conditions;
  FeatureTable features;
  // The running system's version, asked once for the operating-system
  // name and the requirement probe.
  sysinfo::VersionRecord version;
  // The download in progress, which a cancel stops and waits for; a
  // synchronisation object, so even a read-only run context hands it on.
  mutable web::ActiveTransfer transfer;

  // A checkpoint: to the event log and the run log.
  void LogEvent(const std::string& text) {
    eventLog.LogEvent(text);
    log.Line(text);
  }
  // Opens the run log, once: options.logFile or, by default, the temporary
  // folder's "Setup Log <product> <yyyy-mm-dd hh-mm-ss>.txt". The event log
  // names the file, or says that it cannot be created (the run goes on).
  void OpenLog();
  // Writes the exit status and why as the log's last line, once, and
  // returns the status the process ends with.
  int FinishLog();
  // The run ends before its end: unless a reason is known already, that is
  // a failure. Returns the exit status.
  int SettleEarlyEnd(const std::string& why);
  engine::Logger Logger();
  // The wizard's macro expansion: "[...]" for "<...>", <USERNAME> known.
  std::string ExpandMacros(const std::string& text) const { return expander_.ExpandMacros(text); }
  const engine::MacroExpander& macros() const { return expander_; }
  // A value of the main script, with the system's 255-byte buffer.
  std::string ReadScript(const std::string& section, const std::string& key) const;
  // Whether the named condition holds ("No Condition" and unknown names
  // do); no condition actions run.
  bool ConditionHolds(const std::string& name) const;
  // Where the payload archive lies and where its files go, from the
  // folders and flags as they are now.
  archive::CompressMedia PayloadMedia() const;
  // The user confirmed cancelling the setup.
  bool UserCancelled() const { return state.userCancelled == 1; }
  // The minimal setup type is the one chosen.
  bool MinimalChosen() const;

 private:
  engine::MacroExpander expander_{engine::MacroVariant::kFrame, folders, variables};
  bool logOpened_ = false;
  bool logFinished_ = false;
};

}  // namespace app
