/*
 * Removes an installed product: it checks the code, reads the uninstall log if there is one, and
 * undoes its entries within a machine-wide RemovalScope. Only when nothing failed and the log was
 * read whole are the Uninstall key tree and the uninstall folder deleted. The status starts as
 * failed and is set only at the end, so every early return reports failure.
 */
#include "engine/product_removal.h"

#include "engine/uninstall_log_reader.h"

namespace engine {
namespace {

using platform::RegRoot;

// Children go before the key itself. Nesting deeper than 16 levels stops with access denied, which
// makes the caller keep the registration. Inner deletions are not checked; only the final
// DeleteKey result is returned.
long DeleteKeyTree(platform::Registry& registry, const std::string& key, int depth = 0) {
  if (depth > 16) return platform::kRegAccessDenied;
  std::vector<std::string> subkeys, values;
  registry.EnumSubkeys(RegRoot::kLocalMachine, key, &subkeys);
  for (const std::string& sub : subkeys) DeleteKeyTree(registry, key + "\\" + sub, depth + 1);
  registry.EnumValues(RegRoot::kLocalMachine, key, &values);
  for (const std::string& v : values) registry.DeleteValue(RegRoot::kLocalMachine, key, v);
  return registry.DeleteKey(RegRoot::kLocalMachine, key);
}

}  // namespace

bool ProductRegistered(platform::Platform& platform, const std::string& productCode) {
  if (!PlainProductCode(productCode)) return false;
  const std::string folder = UninstallFolderOf(platform.system.WindowsDirectory(), productCode);
  return platform.files.Exists(folder + "uninstall.log") ||
         platform.registry.KeyExists(RegRoot::kLocalMachine, UninstallKeyOf(productCode)) ==
             platform::kRegOk;
}

RemovalOutcome RemoveProduct(platform::Platform& platform, const std::string& productCode,
                             const Logger& log) {
  RemovalOutcome outcome;
  if (!PlainProductCode(productCode)) {
    Log(log, "removal: \"" + productCode + "\" is no product code");
    return outcome;
  }
  if (!ProductRegistered(platform, productCode)) {
    Log(log, "removal: product " + productCode + " is not installed");
    return outcome;
  }
  const std::string folder = UninstallFolderOf(platform.system.WindowsDirectory(), productCode);
  const std::string key = UninstallKeyOf(productCode);
  // When this reads empty, UndoEntries uses the first folder the log lists as the REMOVEALL
  // target.
  const std::string installFolder =
      platform.registry.GetString(RegRoot::kLocalMachine, key, "LastInstallationPath");

  UninstallLogContents contents;
  const std::string logPath = folder + "uninstall.log";
  if (platform.files.Exists(logPath)) {
    std::string error;
    if (!ReadUninstallLog(platform.files, logPath, &contents, &error)) {
      Log(log, "removal: " + error);
      return outcome;
    }
  } else {
    // With no log there is nothing to undo; the notes loop and UndoEntries then run on empty
    // lists.
    Log(log, "removal: no uninstall log; only the registration is removed");
  }
  for (const std::string& note : contents.notes) Log(log, note);

  const RemovalScope scope = RemovalScope::ForMachine(platform, installFolder, folder);
  outcome.report = UndoEntries(platform, contents.entries, scope, folder, installFolder, log);
  const UndoReport& r = outcome.report;
  Log(log, "removal: " + std::to_string(r.undone) + " undone, " + std::to_string(r.refused) +
               " refused, " + std::to_string(r.failed) + " failed");
  // Refused lines do not count here; only failed removals or a log the reader cut stop the
  // unregistering.
  if (r.failed > 0 || !contents.complete) {
    Log(log, "removal incomplete: the registration and the log are kept");
    return outcome;
  }
  if (platform.registry.KeyExists(RegRoot::kLocalMachine, key) == platform::kRegOk &&
      DeleteKeyTree(platform.registry, key) != platform::kRegOk) {
    Log(log, "removal: cannot delete the key " + key);
    return outcome;
  }
  // The folder holding the log goes only after the key is gone, so a failed key deletion still
  // leaves the log for another try.
  if (platform.files.IsDirectory(folder) && !platform.files.RemoveTree(folder)) {
    Log(log, "removal: cannot remove " + folder);
    return outcome;
  }
  // A file scheduled for deletion at the next start turns success into 3010.
  outcome.status = r.restartNeeded ? kRemovalRestartNeeded : kRemovalDone;
  return outcome;
}

}  // namespace engine
