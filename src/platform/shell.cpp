/*
 * Feeds a script's answers into the folder browser: no answerer, no answer or an empty path means
 * Cancel, and each path is judged as OK would judge it.
 */
#include "platform/shell.h"

namespace platform {

std::optional<std::string> AnswerFolderBrowser(const FolderAnswerer& answerer,
                                               const FolderBrowseRequest& request,
                                               const FolderValidator& validator, int maxAttempts) {
  for (int attempt = 0; attempt < maxAttempts; ++attempt) {
    std::optional<std::string> typed = answerer ? answerer(request) : std::nullopt;
    // OK is disabled while the path field is empty.
    if (!typed || typed->empty()) return std::nullopt;
    // Without a validator, any non-empty path is accepted.
    if (!validator || validator(*typed)) return typed;
  }
  return std::nullopt;
}

}  // namespace platform
