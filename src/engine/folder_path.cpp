/*
 * Path helpers for backslash-separated Windows paths on platform::Files: creating a whole folder
 * chain, classifying a search pattern, copying matching files or a folder tree, and deleting a
 * file or tree. Paths longer than kMaxShellPath are refused up front. Before copying over an
 * existing file, the copy helpers reset its attributes to normal. They go on after a failed item
 * and report it only in their final result.
 */
#include "engine/folder_path.h"

#include <vector>

#include "platform/windows_text.h"

namespace engine {

namespace {

// At least one character is kept, so "C:\" becomes "C:" but a lone "\" stays.
std::string WithoutTrailingSlash(std::string path) {
  while (path.size() > 1 && path.back() == '\\') path.pop_back();
  return path;
}

std::string NameOf(const std::string& path) {
  const size_t slash = path.rfind('\\');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool IsInside(const std::string& path, const std::string& folder) {
  if (!platform::StartsWithNoCase(path, folder)) return false;
  // The match must end at a separator, and case is ignored: "C:\App2" is not inside "C:\App".
  return path.size() == folder.size() || path[folder.size()] == '\\';
}

}  // namespace

bool CreateFolderPath(platform::Files& files, const std::string& path) {
  const std::string full = WithoutTrailingSlash(path);
  if (full.empty()) return false;
  if (files.IsDirectory(full)) return true;

  // Split into components; "C:" stays the first one.
  std::vector<std::string> parts;
  // "C:\A\B" gives "C:", "A", "B".
  for (size_t start = 0; start <= full.size();) {
    size_t end = full.find('\\', start);
    if (end == std::string::npos) end = full.size();
    parts.push_back(full.substr(start, end - start));
    start = end + 1;
  }
  // Walks up past missing parents, then back down, making one level per call. With only C:
  // present, "C:\A\B" fails, "C:\A" is made, then "C:\A\B": three calls.
  size_t depth = parts.size();  // how many components the current try has
  for (int calls = 0; calls < kMaxFolderCreateCalls; ++calls) {
    std::string current;
    for (size_t i = 0; i < depth; ++i) current += (i ? "\\" : "") + parts[i];
    // An existing folder counts as made, so a failed MakeDirectory on it does not stop the walk.
    bool made = files.MakeDirectory(current) || files.IsDirectory(current);
    if (made) {
      if (depth == parts.size()) return true;
      ++depth;  // one level down again
      continue;
    }
    const std::string parent = platform::ParentOf(current);
    const bool parentMissing = !parent.empty() && !files.Exists(parent);
    // Going up only helps when the parent is what is missing; any other failure ends the attempt.
    if (!parentMissing || depth <= 1) return false;  // another error, or no component left
    --depth;
  }
  // Once the call budget runs out, the result is whether the full path exists anyway.
  return files.IsDirectory(full);
}

int PathKind(platform::Files& files, const std::string& pattern) {
  if (pattern.size() > kMaxShellPath) return kPathNothing;
  bool folder = false;
  // Wildcards may match several entries. The first file found decides the result, and "." and ".."
  // are not counted as folders.
  for (const platform::FindEntry& entry : files.Find(pattern)) {
    if (entry.name == "." || entry.name == "..") continue;
    if (entry.attributes & platform::kAttrDirectory)
      folder = true;
    else
      return kPathFile;
  }
  return folder ? kPathFoldersOnly : kPathNothing;
}

bool CopyFileShell(platform::Files& files, const std::string& from, const std::string& to) {
  if (from.size() > kMaxShellPath || to.size() > kMaxShellPath) return false;
  // At least one file must match; a pattern that matches only folders copies nothing.
  if (PathKind(files, from) != kPathFile) return false;
  const std::string folder = platform::ParentOf(from);
  const bool intoFolder = files.IsDirectory(to);
  bool ok = true;
  for (const platform::FindEntry& entry : files.Find(from)) {
    if (entry.attributes & platform::kAttrDirectory) continue;
    const std::string source =
        folder.empty() ? entry.name : platform::WithBackslash(folder) + entry.name;
    // When `to` is an existing folder, each file keeps its name there; otherwise every match is
    // copied to `to` itself, one after another.
    const std::string target = intoFolder ? WithoutTrailingSlash(to) + "\\" + entry.name : to;
    if (files.Exists(target) && !files.IsDirectory(target))
      files.SetAttributes(target, platform::kAttrNormal);
    // The target's parent is created first. A failed file clears ok, but the remaining matches are
    // still copied.
    if (!CreateFolderPath(files, platform::ParentOf(target)) || !files.Copy(source, target, false))
      ok = false;
  }
  return ok;
}

namespace {

bool CopyTree(platform::Files& files, const std::string& from, const std::string& to, int depth) {
  // Recursion stops past 64 nested levels.
  if (depth > 64 || to.size() > kMaxShellPath) return false;
  if (!CreateFolderPath(files, to)) return false;
  bool ok = true;
  for (const platform::FindEntry& entry : files.Find(from + "\\*")) {
    if (entry.name == "." || entry.name == "..") continue;
    const std::string source = from + "\\" + entry.name;
    const std::string target = to + "\\" + entry.name;
    if (entry.attributes & platform::kAttrDirectory) {
      // The call comes before `&& ok` so that an earlier failure does not skip this subtree.
      ok = CopyTree(files, source, target, depth + 1) && ok;
    } else {
      if (files.Exists(target)) files.SetAttributes(target, platform::kAttrNormal);
      ok = files.Copy(source, target, false) && ok;
    }
  }
  return ok;
}

}  // namespace

bool CopyFolderShell(platform::Files& files, const std::string& from, const std::string& to) {
  const std::string source = WithoutTrailingSlash(from);
  if (source.size() > kMaxShellPath || to.size() > kMaxShellPath) return false;
  if (!files.IsDirectory(source)) return false;
  // The folder itself is copied under `to`: "C:\Src\Data" into "D:\Out" gives "D:\Out\Data".
  return CopyTree(files, source, WithoutTrailingSlash(to) + "\\" + NameOf(source), 0);
}

bool DeleteShell(platform::Files& files, const std::string& path) {
  const std::string target = WithoutTrailingSlash(path);
  if (target.empty() || target.size() > kMaxShellPath) return false;
  // A folder that is the current directory cannot be removed.
  for (std::string current = WithoutTrailingSlash(files.CurrentDirectory());
       IsInside(current, target);) {
    const std::string parent = platform::ParentOf(current);
    if (parent.empty()) break;  // never above a drive root
    // A bare drive such as "C:" gets its backslash, so the change goes to the drive root and not
    // to that drive's current folder.
    files.ChangeDirectory(parent.find('\\') == std::string::npos ? parent + "\\" : parent);
    current = parent;
  }
  // After the directory change, a path with nothing there returns false.
  if (!files.Exists(target)) return false;
  return files.IsDirectory(target) ? files.RemoveTree(target) : files.RemoveFile(target);
}

}  // namespace engine
