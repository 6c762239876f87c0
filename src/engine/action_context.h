// What every install action receives from the engine: the platform, the
// engine's macro expansion, the uninstall log and the script.
#pragma once

#include <functional>
#include <string>

#include "archive/extract_uninstall.h"
#include "engine/engine_log.h"
#include "engine/folder_set.h"
#include "engine/macros.h"
#include "platform/platform.h"

namespace engine {

struct ActionContext {
  platform::Platform& platform;
  const MacroExpander& expander;  // the engine's variant
  const FolderSet& folders;
  archive::UninstallRecorder& uninstall;
  Logger log;
  std::string scriptFile;    // the decrypted setup.inf
  std::string sourceFolder;  // where extracted or disk-image files are read from
  std::string osName;        // the operating-system name conditions and masks use
  // Whether a feature name (with its "|" rules) is selected for this run.
  std::function<bool(const std::string& feature)> featureSelected;
  // The retry question of a failed action: returns 1 retry, 2 ignore, 3
  // abort, as the setup-error dialog answers.
  std::function<int(const std::string& message)> askRetryIgnoreAbort;
  // Whether the last installation of this product logged the file as its
  // own: a reinstall that leaves it in place still owns it.
  std::function<bool(const std::string& path)> installedBefore;

  std::string Expand(const std::string& text) const { return expander.ExpandMacros(text); }
  std::string Read(const std::string& section, const std::string& key, uint32_t size = 255) const {
    return platform.profile.Read(scriptFile, section, key, size);
  }
};

}  // namespace engine
