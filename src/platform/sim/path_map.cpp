/*
 * Turns Windows paths into host paths. Normalize resolves a path against the current directory
 * into a canonical "X:\a\b" form. ToHost then walks its components under the drive's mounted host
 * folder, taking each one with its on-disk case. Each lookup without case goes through FindOnDisk,
 * which tries the name as written, then a cached name index of the folder, and only then reads the
 * folder. A LookupCache shared through a shared_ptr and guarded by one mutex remembers host
 * folders by Windows folder path and name indexes by host folder; NoteCreated and NoteMayChange
 * keep those indexes in step with later changes.
 */
#include "platform/sim/path_map.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cctype>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/windows_text.h"

namespace platform::sim {

namespace {

// Separators of either kind split the text and empty components are dropped, so "\a//b\" gives
// {"a", "b"} and a string of separators alone gives nothing.
std::vector<std::string> SplitComponents(const std::string& rest) {
  std::vector<std::string> parts;
  std::string current;
  for (char c : rest) {
    if (c == '\\' || c == '/') {
      if (!current.empty()) parts.push_back(current);
      current.clear();
    } else {
      current += c;
    }
  }
  if (!current.empty()) parts.push_back(current);
  return parts;
}

// Splits at the last '/': "/x/y" gives {"/x", "y"}. A path without '/' and a path like "/y" both
// give an empty folder, which callers take as nothing to note.
std::pair<std::string, std::string> SplitHostPath(const std::string& hostPath) {
  const size_t slash = hostPath.find_last_of('/');
  if (slash == std::string::npos) return {std::string(), hostPath};
  return {hostPath.substr(0, slash), hostPath.substr(slash + 1)};
}

}  // namespace

// A mismatch after a '*' retries with that star taking one more character. For "a*c" against
// "abbc", the star first takes nothing, 'b' fails against 'c', and the star widens twice until 'c'
// meets 'c'.
bool WildcardMatch(const std::string& pattern, const std::string& name) {
  if (pattern == "*.*" || pattern == "*") return true;
  // Iterative matcher with one back-track point for the last '*'.
  size_t p = 0, n = 0, starP = std::string::npos, starN = 0;
  while (n < name.size()) {
    if (p < pattern.size() &&
        (pattern[p] == '?' || UpperNameChar(pattern[p]) == UpperNameChar(name[n]))) {
      ++p;
      ++n;
    } else if (p < pattern.size() && pattern[p] == '*') {
      starP = p++;
      starN = n;
    } else if (starP != std::string::npos) {
      p = starP + 1;
      n = ++starN;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  // "name.*" also matches "name" with no extension, as the system does.
  if (p + 2 == pattern.size() && pattern[p] == '.' && pattern[p + 1] == '*') return true;
  // Once the name is used up, only trailing stars may remain in the pattern, so "abc*" matches
  // "abc" but "abc?" does not.
  return p == pattern.size();
}

// A hit counts only while lstat still sees a directory at the remembered host path. A removed
// folder, or a symlink in its place, is a miss, and the caller walks the components again.
std::optional<std::string> PathMap::LookupCache::FindFolder(const std::string& windowsFolder) {
  std::string host;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = folders_.find(windowsFolder);
    if (it == folders_.end()) return std::nullopt;
    host = it->second;
  }
  struct stat st;
  if (lstat(host.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return std::nullopt;
  return host;
}

void PathMap::LookupCache::StoreFolder(const std::string& windowsFolder,
                                       const std::string& hostFolder) {
  std::lock_guard<std::mutex> lock(mutex_);
  // When full, the whole map is dropped rather than one entry: a store while 4096 folders are held
  // leaves only the new one.
  if (folders_.size() >= kMaxFolders) folders_.clear();
  folders_[windowsFolder] = hostFolder;
}

// An index is current only while the folder's inode and modification time, seconds and
// nanoseconds, equal those recorded. Any difference erases it, and the caller then reads the
// folder again.
std::optional<std::string> PathMap::LookupCache::FindName(const std::string& hostFolder,
                                                          const std::string& name) {
  struct stat st;
  if (stat(hostFolder.c_str(), &st) != 0) return std::nullopt;
  std::string onDisk;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = indexes_.find(hostFolder);
    if (it == indexes_.end()) return std::nullopt;
    const NameIndex& index = it->second;
    if (index.inode != st.st_ino || index.seconds != st.st_mtim.tv_sec ||
        index.nanoseconds != st.st_mtim.tv_nsec) {
      indexes_.erase(it);
      return std::nullopt;
    }
    // Keys are lower-cased names, so a lookup of "README.TXT" finds the entry stored under
    // "readme.txt". No key means the folder holds no such name, reported as an empty string.
    auto name_it = index.names.find(LowerName(name));
    if (name_it == index.names.end()) return std::string();
    onDisk = name_it->second;
  }
  // A listed entry is confirmed with lstat before use. If it has gone, the folder's whole index is
  // dropped and nothing is returned, so the caller reads the folder afresh.
  struct stat entry;
  if (lstat((hostFolder + "/" + onDisk).c_str(), &entry) != 0) {
    Forget(hostFolder);
    return std::nullopt;
  }
  return onDisk;
}

void PathMap::LookupCache::StoreNames(const std::string& hostFolder, const struct stat& seen,
                                      std::unordered_map<std::string, std::string> names) {
  std::lock_guard<std::mutex> lock(mutex_);
  // As with folders, reaching 64 indexes clears them all before the new one goes in. The inode and
  // time stored are those the caller took before reading the folder.
  if (indexes_.size() >= kMaxIndexes) indexes_.clear();
  NameIndex& index = indexes_[hostFolder];
  index.inode = seen.st_ino;
  index.seconds = seen.st_mtim.tv_sec;
  index.nanoseconds = seen.st_mtim.tv_nsec;
  index.names = std::move(names);
}

// Lets an index survive the sim's own creation of an entry. A folder whose inode has changed loses
// its index instead. The stored time moves to the folder's current time, which the creation
// changed, so the next FindName still accepts the index.
void PathMap::LookupCache::NoteCreated(const std::string& hostFolder, const std::string& name) {
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = indexes_.find(hostFolder);
  if (it == indexes_.end()) return;
  struct stat st;
  if (stat(hostFolder.c_str(), &st) != 0 || st.st_ino != it->second.inode) {
    indexes_.erase(it);
    return;
  }
  // The first entry of that case wins, as the folder search finds it.
  it->second.names.emplace(LowerName(name), name);
  it->second.seconds = st.st_mtim.tv_sec;
  it->second.nanoseconds = st.st_mtim.tv_nsec;
}

void PathMap::LookupCache::Forget(const std::string& hostFolder) {
  std::lock_guard<std::mutex> lock(mutex_);
  indexes_.erase(hostFolder);
}

// The on-disk name of `name` inside `folder`, when one matches without case.
std::optional<std::string> PathMap::FindOnDisk(const std::string& folder,
                                               const std::string& name) const {
  // The name as written is the common case and costs one lookup; only a
  // miss needs the folder's names, which are kept for the next miss.
  struct stat st;
  if (lstat((folder + "/" + name).c_str(), &st) == 0) return name;
  // An empty string from the index is a definite miss and returns nothing without reading the
  // folder. Only the absence of a current index falls through to the read below.
  if (std::optional<std::string> known = cache_->FindName(folder, name))
    return known->empty() ? std::nullopt : std::optional<std::string>(*known);
  struct stat seen;
  // A missing path or one that is not a folder gives nothing and stores no index.
  if (stat(folder.c_str(), &seen) != 0 || !S_ISDIR(seen.st_mode)) return std::nullopt;
  DIR* dir = opendir(folder.c_str());
  if (dir == nullptr) return std::nullopt;
  std::unordered_map<std::string, std::string> names;
  std::optional<std::string> found;
  while (dirent* entry = readdir(dir)) {
    std::string candidate = entry->d_name;
    if (candidate == "." || candidate == "..") continue;
    // An exact-case entry always wins. Otherwise the first entry SameName accepts is kept, and
    // later case variants do not replace it.
    if (candidate == name) found = candidate;
    if (!found && SameName(candidate, name)) found = candidate;
    // emplace keeps the first on-disk name per lower-cased key, in the order readdir returns
    // entries.
    names.emplace(LowerName(candidate), candidate);
  }
  closedir(dir);
  // An index read while the folder changed is dropped at its next use: the
  // modification time taken before reading differs by then.
  cache_->StoreNames(folder, seen, std::move(names));
  return found;
}

// Paths without a folder part are ignored, since the cache is keyed by host folder.
void PathMap::NoteCreated(const std::string& hostPath) const {
  const auto [folder, name] = SplitHostPath(hostPath);
  if (!folder.empty()) cache_->NoteCreated(folder, name);
}

// Drops the whole name index of the entry's folder; the name itself is not needed for that.
void PathMap::NoteMayChange(const std::string& hostPath) const {
  const auto [folder, name] = SplitHostPath(hostPath);
  if (!folder.empty()) cache_->Forget(folder);
}

// Each mount installs a fresh cache, so host folders remembered under earlier roots are never
// returned. Copies of this map made before the mount keep the old cache.
void PathMap::Mount(char driveLetter, const std::string& hostRoot) {
  cache_ = std::make_shared<LookupCache>();
  roots_[UpperNameChar(driveLetter)] = hostRoot;
}

bool PathMap::IsMounted(char driveLetter) const {
  return roots_.count(UpperNameChar(driveLetter)) != 0;
}

// Builds one absolute "X:..." string first, then rewrites its components. Example: "..\b" with
// current directory "C:\a" becomes "C:\a\..\b", whose components a, .., b reduce to "C:\b".
std::optional<std::string> PathMap::Normalize(const std::string& path,
                                              const std::string& currentDirectory) const {
  std::string full;
  if (path.size() >= 2 && std::isalpha(static_cast<unsigned char>(path[0])) && path[1] == ':') {
    if (path.size() == 2 || (path[2] != '\\' && path[2] != '/')) {
      // "C:name" is relative to the current folder of that drive; the sim
      // keeps one current folder, so only the current drive resolves.
      if (currentDirectory.size() < 2 ||
          UpperNameChar(currentDirectory[0]) != UpperNameChar(path[0]))
        full = path.substr(0, 2) + "\\" + path.substr(2);
      else
        full = currentDirectory + "\\" + path.substr(2);
    } else {
      // A path with a drive and a separator is absolute and is taken as given.
      full = path;
    }
  } else if (!path.empty() && (path[0] == '\\' || path[0] == '/')) {
    if (path.size() > 1 && (path[1] == '\\' || path[1] == '/')) return std::nullopt;  // UNC
    if (currentDirectory.size() < 2) return std::nullopt;
    // A rooted path takes only the drive of the current directory: "\x" with "C:\a" gives "C:\x".
    full = currentDirectory.substr(0, 2) + path;
  } else {
    if (currentDirectory.size() < 2) return std::nullopt;
    // A relative path is appended to the whole current directory.
    full = currentDirectory + "\\" + path;
  }

  char drive = UpperNameChar(full[0]);
  // Only mounted drives resolve. The letter is upper-cased, so "c:" and "C:" name the same drive.
  if (!roots_.count(drive)) return std::nullopt;
  std::vector<std::string> parts;
  // substr(2) skips the "X:", and the separator after it yields no empty component.
  const std::vector<std::string> given = SplitComponents(full.substr(2));
  for (size_t i = 0; i < given.size(); ++i) {
    const std::string& part = given[i];
    if (part == ".") continue;
    if (part == "..") {
      if (!parts.empty()) parts.pop_back();  // never above the root
      continue;
    }
    // Windows' own rules: trailing dots and blanks go, and a name it would
    // refuse (a device, a '|', a control character) addresses nothing. The
    // last component may be a search pattern.
    const std::string_view opened = OpenedComponent(part);
    // Any refused component makes the whole path unaddressable, not just that component.
    if (!IsWindowsName(opened, i + 1 == given.size())) return std::nullopt;
    parts.emplace_back(opened);
  }
  // The result always starts with the upper-case drive and ":\"; when no components remain it is
  // just "C:\".
  std::string result(1, drive);
  result += ":\\";
  for (size_t i = 0; i < parts.size(); ++i) {
    if (i) result += '\\';
    result += parts[i];
  }
  return result;
}

// Components start after the first three characters, the "X:\" that Normalize writes. A path
// shorter than that, or one on an unmounted drive, gives nothing.
std::optional<std::string> PathMap::ToHost(const std::string& windowsPath) const {
  if (windowsPath.size() < 3 || windowsPath[1] != ':') return std::nullopt;
  auto root = roots_.find(UpperNameChar(windowsPath[0]));
  if (root == roots_.end()) return std::nullopt;
  const std::vector<std::string> parts = SplitComponents(windowsPath.substr(3));
  // The folder holding the last component, as written: the text before the
  // last separator once trailing separators are gone.
  std::string folderKey;
  // Only paths of two or more components get a folder key. For "C:\a\b\", the trailing '\' is
  // skipped and the key is "C:\a".
  if (parts.size() > 1) {
    const size_t end = windowsPath.find_last_not_of("\\/");
    folderKey = windowsPath.substr(0, windowsPath.find_last_of("\\/", end));
  }

  std::string host = root->second;
  size_t next = 0;
  bool stillOnDisk = true;
  bool cached = false;
  if (!folderKey.empty()) {
    // A remembered folder jumps straight to the last component; otherwise the walk starts at the
    // drive's root.
    if (std::optional<std::string> found = cache_->FindFolder(folderKey)) {
      host = *found;
      next = parts.size() - 1;
      cached = true;
    }
  }
  for (; next < parts.size(); ++next) {
    // On reaching the last component with every folder so far found on disk, the host folder is
    // remembered under the key, so the next lookup in that folder skips the walk.
    if (next + 1 == parts.size() && !cached && stillOnDisk && !folderKey.empty())
      cache_->StoreFolder(folderKey, host);
    std::optional<std::string> onDisk;
    if (stillOnDisk) onDisk = FindOnDisk(host, parts[next]);
    // After the first missing component, later ones are not searched and are appended as written.
    if (!onDisk) stillOnDisk = false;
    host += '/';
    host += onDisk ? *onDisk : parts[next];
  }
  return host;
}

}  // namespace platform::sim
