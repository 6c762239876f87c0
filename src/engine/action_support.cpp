/*
 * Helpers the install actions share: a capped entry count read from the script, the file-name part
 * of a path, creation of a folder with its missing parents, and a copy from the source folder into
 * the install folder.
 */
#include "engine/action_support.h"

#include <vector>

#include "engine/script_number.h"
#include "platform/windows_text.h"

namespace engine {

int ReadEntryCount(const ActionContext& ctx, const std::string& section, uint32_t size) {
  // ScriptInt turns the TOTAL text into the count; a count below zero gives 0, so loops over it
  // run no times.
  int count = ScriptInt(ctx.Read(section, "TOTAL", size));
  if (count < 0) return 0;
  if (count > kMaxActionEntries) {
    Log(ctx.log, section + ": TOTAL " + std::to_string(count) + " cut to " +
                     std::to_string(kMaxActionEntries) + " entries");
    return kMaxActionEntries;
  }
  return count;
}

std::string FileNamePart(const std::string& path) {
  size_t cut = path.find_last_of("\\/:");
  return cut == std::string::npos ? path : path.substr(cut + 1);
}

bool MakeFolderPath(platform::Files& files, const std::string& path) {
  std::string folder = path;
  while (folder.size() > 3 && folder.back() == '\\') folder.pop_back();
  if (folder.empty()) return false;
  if (files.IsDirectory(folder)) return true;
  // Walk up to the first folder that exists, then create the rest downwards.
  std::vector<std::string> missing;
  std::string current = folder;
  while (!current.empty() && !files.IsDirectory(current)) {
    missing.push_back(current);
    current = platform::ParentOf(current);  // empty above a root
  }
  // missing runs from deepest to highest, so walking it in reverse creates each parent before its
  // child; only the final IsDirectory check judges the result.
  for (auto it = missing.rbegin(); it != missing.rend(); ++it) files.MakeDirectory(*it);
  return files.IsDirectory(folder);
}

std::string CopyIntoInstallFolder(const ActionContext& ctx, const std::string& fileName) {
  // An empty name gives an empty result, the same as a failed copy, without touching the file
  // system.
  if (fileName.empty()) return {};
  const std::string copy = platform::WithBackslash(ctx.folders.installDir) + fileName;
  if (!ctx.platform.files.Copy(platform::WithBackslash(ctx.sourceFolder) + fileName, copy, false))
    return {};
  return copy;
}

}  // namespace engine
