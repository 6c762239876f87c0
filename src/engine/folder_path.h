// Folder creation with missing parents, and the shell's quiet file
// operations that the engine and the uninstall registration use.
#pragma once

#include <string>

#include "platform/files.h"

namespace engine {

// Creates a folder and its missing parents with at most ten single-level
// creations: enough for five missing levels. True when the whole path
// exists as a folder afterwards.
bool CreateFolderPath(platform::Files& files, const std::string& path);
constexpr int kMaxFolderCreateCalls = 10;

// Paths handed to the shell operations are limited to this length.
constexpr size_t kMaxShellPath = 260;

enum PathKindResult : int { kPathNothing = 0, kPathFoldersOnly = 1, kPathFile = 2 };
// What a pattern matches: nothing, only folders, or at least one file.
int PathKind(platform::Files& files, const std::string& pattern);

// Copies the files matching `from` (never folders) to `to`: a file path, or
// an existing folder that receives them under their names.
bool CopyFileShell(platform::Files& files, const std::string& from, const std::string& to);
// Copies a folder with everything in it into the folder `to` (made when
// missing), keeping its name.
bool CopyFolderShell(platform::Files& files, const std::string& from, const std::string& to);
// Deletes a folder tree; the current directory is first moved out of it.
bool DeleteShell(platform::Files& files, const std::string& path);

}  // namespace engine
