// Undoes what an uninstall log lists: the removal of an installed product
// and the rollback of an installation that failed use the same code. Every
// path and key is checked against a RemovalScope first; a refused line is
// logged and left alone.
#pragma once

#include <string>
#include <vector>

#include "engine/engine_log.h"
#include "engine/removal_scope.h"
#include "engine/uninstall_log_reader.h"
#include "platform/platform.h"

namespace engine {

struct UndoReport {
  int undone = 0;              // files, folders, keys, values, services removed
  int refused = 0;             // lines the scope refused
  int failed = 0;              // removals that did not happen and were not scheduled
  bool restartNeeded = false;  // a file in use is deleted at the next start
};

// Where a product's uninstall log and maintenance files lie.
std::string UninstallFolderOf(const std::string& windowsFolder, const std::string& productCode);
// The product's Uninstall key under HKEY_LOCAL_MACHINE.
std::string UninstallKeyOf(const std::string& productCode);
// A product code names one key and one folder: no separators, no "." or
// "..", nothing a path or key would read otherwise.
bool PlainProductCode(const std::string& productCode);

// Undoes the entries, external uninstaller first, then services, files and
// shortcuts, INI keys, environment parts, values, keys, and the folders
// deepest first. `installFolder` is what REMOVEALL removes (empty: the
// first folder the log lists).
UndoReport UndoEntries(platform::Platform& platform, const std::vector<UninstallEntry>& entries,
                       const RemovalScope& scope, const std::string& uninstallFolder,
                       std::string installFolder, const Logger& log);

// Has the system delete a file when it next starts (a file in use now), as
// MoveFileEx's delay-until-reboot does: the pending-operations value of the
// session manager.
bool ScheduleDeleteAtRestart(platform::Registry& registry, const std::string& path);

}  // namespace engine
