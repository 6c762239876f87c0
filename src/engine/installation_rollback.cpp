/*
 * Undoes an unfinished installation from its uninstall log. It reads the log, drops the
 * external-uninstaller and REMOVEALL entries, settles the install folder, builds the removal scope
 * for it and passes the rest to UndoEntries. The uninstall folder that holds the log is removed
 * only when no entry failed and the log was read complete. Otherwise the log stays on disk.
 */
#include "engine/installation_rollback.h"

#include "engine/removal_scope.h"
#include "engine/uninstall_log_reader.h"

namespace engine {

UndoReport RollBackInstallation(platform::Platform& platform, const std::string& logPath,
                                const std::string& uninstallFolder,
                                const std::string& installFolder, const Logger& log) {
  UndoReport report;
  UninstallLogContents contents;
  std::string error;
  // A log that cannot be read counts as one failure, and nothing is undone.
  if (!ReadUninstallLog(platform.files, logPath, &contents, &error)) {
    Log(log, "rollback: " + error);
    ++report.failed;
    return report;
  }
  for (const std::string& note : contents.notes) Log(log, note);
  std::vector<UninstallEntry> entries;
  for (UninstallEntry& entry : contents.entries) {
    const UninstallKind k = entry.kind;
    if (k == UninstallKind::kRun3rd || k == UninstallKind::kRun3rdCmd ||
        k == UninstallKind::kRemoveAll)
      continue;
    entries.push_back(std::move(entry));
  }
  // A killed run's folder is the first the log lists: the engine logs the
  // installation folder first.
  std::string folder = installFolder;
  // With an installFolder given, the loop stops at once; otherwise the first DIR entry in log
  // order is taken.
  for (const UninstallEntry& entry : entries) {
    if (!folder.empty()) break;
    if (entry.kind == UninstallKind::kDir) folder = entry.value;
  }
  const RemovalScope scope = RemovalScope::ForMachine(platform, folder, uninstallFolder);
  report = UndoEntries(platform, entries, scope, uninstallFolder, folder, log);
  Log(log, "rollback: " + std::to_string(report.undone) + " undone, " +
               std::to_string(report.refused) + " refused, " + std::to_string(report.failed) +
               " failed");
  // An incomplete log adds one failure even when every listed entry was undone, so the caller
  // always sees failed above zero.
  if (report.failed > 0 || !contents.complete) {
    ++report.failed;
    Log(log, "rollback incomplete: " + logPath + " is kept");
    return report;
  }
  // The folder holds nothing but this run's log and copies by now.
  if (scope.RefusePath(uninstallFolder).empty() && platform.files.IsDirectory(uninstallFolder) &&
      !platform.files.RemoveTree(uninstallFolder)) {
    // Counted only when removal was tried; a folder the scope refuses, or one that is not there,
    // is left without a failure.
    ++report.failed;
    Log(log, "rollback: cannot remove " + uninstallFolder);
  }
  return report;
}

}  // namespace engine
