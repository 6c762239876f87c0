// Whole-file replacement that a crash cannot leave half done.
#pragma once

#include <string>

namespace platform::sim {

// Writes `content` to "<path>.tmp", flushes it to disk and renames it over
// `path`. On failure the old file is untouched and `error` says why.
bool WriteFileAtomically(const std::string& path, const std::string& content, std::string* error);

// Reads a whole host file; false when it cannot be opened or read.
bool ReadWholeFile(const std::string& path, std::string* content);

}  // namespace platform::sim
