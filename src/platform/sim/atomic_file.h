// Whole-file replacement that a crash cannot leave half done.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace platform::sim {

// Steps of an atomic save, for tests that make one of them fail.
enum class SaveStep { kCreateTemp, kWrite, kSyncTemp, kRename };
// Called before each step (kWrite before each chunk, with the bytes already
// written); returning false makes that step fail as an I/O error would.
using SaveFaultHook = std::function<bool(SaveStep step, size_t bytes_written)>;

// Writes `text` to "<path>.tmp", syncs it and renames it over `path`, then
// syncs the folder: a crash at any moment leaves the old file or the new one.
// On failure the old file is untouched, the temporary file is removed and
// `error` says what failed. A failed folder sync is not reported: the rename
// has already made the new file the one every reader sees.
bool WriteFileAtomically(const std::string& path, std::string_view text, std::string* error,
                         const SaveFaultHook& fault = {});

// Reads a whole host file; false when it cannot be opened or read.
bool ReadWholeFile(const std::string& path, std::string* content);

}  // namespace platform::sim
