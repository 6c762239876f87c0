// Small pieces the install actions share: the bounded entry count of a
// script list, file-name parts, folder creation and the icon copy.
#pragma once

#include <string>

#include "engine/action_context.h"
#include "engine/text_replace.h"

namespace engine {

// No list section is allowed more entries than this; a larger count is cut
// with a log line, so a hostile count cannot keep the worker busy for ever.
constexpr int kMaxActionEntries = 4096;

// The section's "TOTAL" (read into a buffer of `size` bytes), 0 when
// negative, cut to kMaxActionEntries.
int ReadEntryCount(const ActionContext& ctx, const std::string& section, uint32_t size = 255);

// The part after the last "\", "/" or ":".
std::string FileNamePart(const std::string& path);

// Creates a folder with its missing parents; true when it exists afterwards.
bool MakeFolderPath(platform::Files& files, const std::string& path);

// Copies `fileName` from the source folder into the installation folder,
// overwriting; returns the copy's path, or empty when the copy failed.
std::string CopyIntoInstallFolder(const ActionContext& ctx, const std::string& fileName);

}  // namespace engine
