/*
 * Builds one run's context and keeps its log and outcome in step. The message-path wrappers sit
 * between the raw services and the platform value the run uses, and the outcome reports each
 * reason to the run log as it comes. The log is opened at most once and finished at most once;
 * FinishLog opens it first when nothing did, so the closing summary still gets a file when one can
 * be created.
 */
#include "app/run_context.h"

#include "engine/conditions.h"

namespace app {

namespace {

// Gives the word for the listener's log line. Any status other than the three known ones,
// kExitInstalled included, reads as installed.
const char* OutcomeName(int status) {
  switch (status) {
    case kExitFailed:
      return "failed";
    case kExitCancelled:
      return "cancelled";
    case kExitRestartNeeded:
      return "needs a restart";
    default:
      return "installed";
  }
}

}  // namespace

RunContext::RunContext(platform::Platform& services)
    : eventLog(services.events, services.system),
      log(services.files, services.system),
      ui_(services.ui, messages_),
      widgets_(services.widgets, messages_),
      shell_(services.shell, messages_),
      process_(services.process,
               [this] {
                 // The ending process calls this on an early exit. A run still counted as
                 // installed is recorded as failed, and the finished log's status becomes the
                 // value handed back to the ending process.
                 return static_cast<uint32_t>(
                     SettleEarlyEnd("the setup ended before the installation was complete"));
               }),
      platform{services.files,
               services.profile,
               services.registry,
               services.system,
               process_,
               services.events,
               ui_,
               shell_,
               services.services,
               widgets_,
               services.backdrop,
               services.http} {
  // Every reason passed to Note is written at once, even one that an earlier reason outranks, as
  // "The run failed (<status>): why".
  outcome.SetListener([this](int status, const std::string& why) {
    log.Line(std::string("The run ") + OutcomeName(status) + " (" + std::to_string(status) +
             "): " + why);
  });
}

void RunContext::OpenLog() {
  if (logOpened_) return;
  logOpened_ = true;
  std::string path = options.logFile;
  if (path.empty())
    path = platform.system.TempPath() +
           SetupLog::DefaultFileName(folders.productName, platform.system.Now());
  if (log.Open(path))
    LogEvent("Setup log: " + path);
  else
    LogEvent("Setup log: cannot create " + path + "; the run goes on without a log file");
}

int RunContext::FinishLog() {
  if (!logFinished_) {
    logFinished_ = true;
    OpenLog();
    log.Line(outcome.Summary());
  }
  return outcome.status();
}

// Only an outcome still counted as installed, restart needed included, turns into a failure; an
// existing failure or cancel keeps its own reason.
int RunContext::SettleEarlyEnd(const std::string& why) {
  if (outcome.installed()) outcome.Fail(why);
  return FinishLog();
}

engine::Logger RunContext::Logger() {
  return [this](const std::string& text) { LogEvent(text); };
}

std::string RunContext::ReadScript(const std::string& section, const std::string& key) const {
  return platform.profile.Read(state.scriptFile, section, key);
}

bool RunContext::ConditionHolds(const std::string& name) const {
  return engine::ConditionEvaluator(conditions, expander_).ConditionHolds(name);
}

archive::CompressMedia RunContext::PayloadMedia() const {
  archive::CompressMedia media;
  media.setupFolder = folders.currentDirectory;
  media.tempFolder = folders.tempFolder;
  media.runFolder = state.runFolder;
  media.installFolder = folders.installDir;
  media.splitBuild = state.splitBuild;
  media.decryptedPayload = state.decryptedPayload;
  return media;
}

bool RunContext::MinimalChosen() const {
  return state.setupTypeChoice == kSetupTypeMinimal;
}

}  // namespace app
