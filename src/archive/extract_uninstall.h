// Where a split build records each file it creates, so that the uninstaller
// removes it: the install engine's uninstall log.
#pragma once

#include <string>

namespace archive {

class UninstallRecorder {
 public:
  virtual ~UninstallRecorder() = default;
  // Appends one "kind=value" record; called on the extraction worker.
  virtual void LogUninstall(const std::string& kind, const std::string& value) = 0;
};

}  // namespace archive
