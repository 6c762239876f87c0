/*
 * Carries out the files service by mapping Windows paths to host paths through a PathMap and
 * running POSIX and std::filesystem calls on them. Attributes live in attributes_, keyed by
 * lower-case path; the map starts empty until LoadAttributes fills it, and each store, rename or
 * removal that changes it rewrites the whole table file. Calls that change the disk normalize the
 * path, refuse the read-only drive, act on the host, then, where needed, bring the attribute map,
 * the free-space counts and the PathMap's record of new names up to date. mutex_ guards
 * attributes_, freeSpace_ and current_, not the host calls.
 */
#include "platform/sim/sim_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <sstream>

#include "platform/sim/atomic_file.h"
#include "platform/windows_text.h"

namespace platform::sim {

namespace {

constexpr int64_t kUnixEpochTicks = 116444736000000000LL;  // 1970-01-01 in FILETIME ticks
// Bits the table keeps; the directory bit comes from the host.
constexpr uint32_t kStoredBits = kAttrReadOnly | kAttrHidden | kAttrSystem | kAttrArchive;

// An empty host path, meaning an unmapped one, fails without calling stat.
bool HostStat(const std::string& host, struct stat* st) {
  return !host.empty() && stat(host.c_str(), st) == 0;
}

}  // namespace

// Sub-tick nanoseconds are dropped: 1 s and 250 ns give 10000002 ticks past the epoch.
FileTime FileTimeFromUnix(int64_t seconds, int64_t nanoseconds) {
  return FileTime{
      static_cast<uint64_t>(seconds * 10000000LL + nanoseconds / 100 + kUnixEpochTicks)};
}

void FileTimeToUnix(FileTime time, int64_t* seconds, int64_t* nanoseconds) {
  int64_t ticks = static_cast<int64_t>(time.ticks) - kUnixEpochTicks;
  int64_t s = ticks / 10000000LL;
  int64_t rest = ticks % 10000000LL;
  // Floors instead of truncating, so nanoseconds stay in 0..999999999: one tick before 1970 gives
  // -1 s and 999999900 ns.
  if (rest < 0) {
    rest += 10000000LL;
    --s;
  }
  *seconds = s;
  *nanoseconds = rest * 100;
}

SimFiles::SimFiles(PathMap map, std::string attributeTablePath, std::string currentDirectory)
    : map_(std::move(map)),
      tablePath_(std::move(attributeTablePath)),
      current_(std::move(currentDirectory)) {}

bool SimFiles::LoadAttributes(std::string* error) {
  std::string text;
  // A missing table is not an error; every path then reads its host default.
  if (!ReadWholeFile(tablePath_, &text)) return true;  // no table yet: nothing special stored
  std::istringstream lines(text);
  std::string line;
  int number = 0;
  while (std::getline(lines, line)) {
    ++number;
    if (line.empty()) continue;
    size_t tab = line.find('\t');
    unsigned value = 0;
    int used = 0;
    // Each line is hex bits, a tab, then a path; %n makes the hex digits end exactly at the tab,
    // so "21" before the tab passes and "21z" fails. Lines read before a bad one stay loaded.
    if (tab == std::string::npos || tab == 0 ||
        std::sscanf(line.c_str(), "%x%n", &value, &used) != 1 || static_cast<size_t>(used) != tab) {
      if (error) *error = tablePath_ + ": line " + std::to_string(number) + ": malformed entry";
      return false;
    }
    // Tables written while only ASCII letters folded read as today's.
    attributes_[LowerName(line.substr(tab + 1))] = value & kStoredBits;
  }
  return true;
}

// Called with mutex_ held; rewrites the whole table from the map, one hex value, tab and key per
// line, in key order.
void SimFiles::SaveAttributes() {
  std::string text;
  for (const auto& [path, bits] : attributes_) {
    char hex[16];
    std::snprintf(hex, sizeof hex, "%x\t", bits);
    text += hex + path + "\n";
  }
  std::string ignored;
  WriteFileAtomically(tablePath_, text, &ignored);
}

std::string SimFiles::Normalize(const std::string& path) const {
  // Locked because a relative path is resolved against current_; an empty result means the path
  // cannot be addressed.
  std::lock_guard<std::mutex> lock(mutex_);
  return map_.Normalize(path, current_).value_or("");
}

std::string SimFiles::HostPath(const std::string& path) const {
  std::string normalized = Normalize(path);
  if (normalized.empty()) return {};
  return map_.ToHost(normalized).value_or("");
}

bool SimFiles::Writable(const std::string& path) const {
  const std::string normalized = Normalize(path);
  return !normalized.empty() && UpperNameChar(normalized[0]) != readOnlyDrive_;
}

std::string SimFiles::NativePath(const std::string& path) const {
  std::string host = HostPath(path);
  // The caller may make the file: its folder's names are read again.
  // Nothing new is made on the media.
  struct stat st;
  if (!host.empty() && lstat(host.c_str(), &st) != 0) {
    // Returned in place of the host path, so that a create through it fails.
    if (!Writable(path)) return "/nonexistent/read-only-media";
    map_.NoteMayChange(host);
  }
  // An address the sim cannot map must not fall back to a host path.
  return host.empty() ? std::string("/nonexistent/unmapped") : host;
}

// A path with no entry gets its host default: archive for a file, nothing for a folder. The folder
// bit comes only from the caller, and zero becomes kAttrNormal, so a file stored with 0 reads as
// normal.
uint32_t SimFiles::StoredAttributes(const std::string& normalized, bool isDirectory) const {
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = attributes_.find(LowerName(normalized));
  uint32_t bits =
      it != attributes_.end() ? it->second : (isDirectory ? 0u : uint32_t{kAttrArchive});
  if (isDirectory) bits |= kAttrDirectory;
  // A file with no attribute at all reports itself as normal.
  if (bits == 0) bits = kAttrNormal;
  return bits;
}

void SimFiles::StoreAttributes(const std::string& normalized, uint32_t attributes,
                               bool isDirectory) {
  std::lock_guard<std::mutex> lock(mutex_);
  // Only what differs from the host's default is kept, and the table is
  // rewritten only when it changes: installing thousands of plain files
  // must not rewrite it thousands of times.
  uint32_t bits = attributes & kStoredBits;
  // The host default; matching it means no entry is needed, e.g. a plain file set to archive alone
  // loses its entry.
  uint32_t plain = isDirectory ? 0u : uint32_t{kAttrArchive};
  std::string key = LowerName(normalized);
  auto it = attributes_.find(key);
  if (bits == plain) {
    if (it == attributes_.end()) return;
    attributes_.erase(it);
  } else {
    if (it != attributes_.end() && it->second == bits) return;
    attributes_[key] = bits;
  }
  SaveAttributes();
}

// Moves the entry for `from` and every entry below it: with "c:\a" to "c:\b", "c:\a\x" becomes
// "c:\b\x" while "c:\ab" stays, since a child must follow a backslash. Entries already at the new
// keys are overwritten.
void SimFiles::RenameAttributes(const std::string& from, const std::string& to) {
  std::lock_guard<std::mutex> lock(mutex_);
  std::string source = LowerName(from), target = LowerName(to);
  // Collected apart, so keys inserted under the new name are not met again by the loop.
  std::map<std::string, uint32_t> moved;
  for (auto it = attributes_.begin(); it != attributes_.end();) {
    const std::string& key = it->first;
    if (key == source || key.compare(0, source.size() + 1, source + "\\") == 0) {
      moved[target + key.substr(source.size())] = it->second;
      it = attributes_.erase(it);
    } else {
      ++it;
    }
  }
  if (moved.empty()) return;
  for (const auto& [key, bits] : moved) attributes_[key] = bits;
  SaveAttributes();
}

void SimFiles::ForgetAttributes(const std::string& normalized, bool withChildren) {
  std::lock_guard<std::mutex> lock(mutex_);
  std::string key = LowerName(normalized);
  bool changed = attributes_.erase(key) > 0;
  if (withChildren) {
    // The map is sorted, so every child lies in one run starting at the first key not below the
    // prefix.
    std::string prefix = key + "\\";
    for (auto it = attributes_.lower_bound(prefix);
         it != attributes_.end() && it->first.compare(0, prefix.size(), prefix) == 0;) {
      it = attributes_.erase(it);
      changed = true;
    }
  }
  if (changed) SaveAttributes();
}

uint32_t SimFiles::GetAttributes(const std::string& path) const {
  std::string normalized = Normalize(path);
  struct stat st;
  // Missing or unmapped paths give kInvalidAttributes; the folder bit follows the host, through
  // symlinks, since stat is used.
  if (normalized.empty() || !HostStat(map_.ToHost(normalized).value_or(""), &st))
    return kInvalidAttributes;
  return StoredAttributes(normalized, S_ISDIR(st.st_mode));
}

bool SimFiles::SetAttributes(const std::string& path, uint32_t attributes) {
  std::string normalized = Normalize(path);
  // The folder bit of the result comes from the host whatever `attributes` holds, since
  // StoreAttributes keeps only kStoredBits.
  const uint32_t current = GetAttributes(normalized);
  if (current == kInvalidAttributes || !Writable(normalized)) return false;
  // FILE_ATTRIBUTE_NORMAL alone means "no attributes".
  StoreAttributes(normalized, attributes == kAttrNormal ? 0 : attributes,
                  (current & kAttrDirectory) != 0);
  return true;
}

bool SimFiles::GetLastWriteTime(const std::string& path, FileTime* time) const {
  struct stat st;
  if (!HostStat(HostPath(path), &st)) return false;
  *time = FileTimeFromUnix(st.st_mtim.tv_sec, st.st_mtim.tv_nsec);
  return true;
}

bool SimFiles::SetLastWriteTime(const std::string& path, FileTime time) {
  std::string host = HostPath(path);
  if (host.empty() || !Writable(path)) return false;
  int64_t seconds = 0, nanoseconds = 0;
  FileTimeToUnix(time, &seconds, &nanoseconds);
  struct timespec times[2];
  times[0].tv_sec = 0;
  // UTIME_OMIT leaves the access time as it is; only the write time changes.
  times[0].tv_nsec = UTIME_OMIT;
  times[1].tv_sec = static_cast<time_t>(seconds);
  times[1].tv_nsec = static_cast<long>(nanoseconds);
  return utimensat(AT_FDCWD, host.c_str(), times, 0) == 0;
}

bool SimFiles::MakeDirectory(const std::string& path) {
  std::string normalized = Normalize(path);
  if (normalized.empty() || !Writable(normalized)) return false;
  // The parent must exist, as CreateDirectory requires.
  if (!IsDirectory(ParentOf(normalized))) return false;
  std::string host = map_.ToHost(normalized).value_or("");
  if (host.empty() || mkdir(host.c_str(), 0755) != 0) return false;
  map_.NoteCreated(host);
  return true;
}

bool SimFiles::RemoveEmptyDirectory(const std::string& path) {
  std::string normalized = Normalize(path);
  uint32_t attributes = GetAttributes(normalized);
  if (attributes == kInvalidAttributes || !(attributes & kAttrDirectory)) return false;
  if (normalized.size() <= 3 || !Writable(normalized)) return false;  // a drive root stays
  // GetAttributes has already mapped the path, so ToHost has a value here.
  if (rmdir(map_.ToHost(normalized)->c_str()) != 0) return false;
  // Only the folder's own entry goes; an empty folder has no children left.
  ForgetAttributes(normalized, false);
  return true;
}

void SimFiles::SetFreeSpace(char drive, uint64_t bytes) {
  std::lock_guard<std::mutex> hold(mutex_);
  freeSpace_[UpperNameChar(drive)] = bytes;
}

// Drives without a limit always accept. With 100 bytes free, taking 150 fails and leaves 100;
// taking 60 leaves 40.
bool SimFiles::TakeSpace(const std::string& normalized, uint64_t bytes) {
  std::lock_guard<std::mutex> hold(mutex_);
  auto drive = freeSpace_.find(UpperNameChar(normalized[0]));
  if (drive == freeSpace_.end()) return true;
  if (bytes > drive->second) return false;
  drive->second -= bytes;
  return true;
}

void SimFiles::GiveSpace(const std::string& normalized, uint64_t bytes) {
  std::lock_guard<std::mutex> hold(mutex_);
  auto drive = freeSpace_.find(UpperNameChar(normalized[0]));
  if (drive != freeSpace_.end()) drive->second += bytes;
}

bool SimFiles::RemoveFile(const std::string& path) {
  std::string normalized = Normalize(path);
  uint32_t attributes = GetAttributes(normalized);
  if (attributes == kInvalidAttributes || (attributes & (kAttrDirectory | kAttrReadOnly)) ||
      !Writable(normalized))
    return false;
  struct stat removed;
  // The size is read before unlinking, to give that space back to the drive.
  const bool sized = HostStat(*map_.ToHost(normalized), &removed);
  if (unlink(map_.ToHost(normalized)->c_str()) != 0) return false;
  if (sized) GiveSpace(normalized, static_cast<uint64_t>(removed.st_size));
  ForgetAttributes(normalized, false);
  return true;
}

bool SimFiles::CopyThroughTemp(const std::string& hostFrom, const std::string& hostTo,
                               const struct stat& sourceStat) {
  static std::atomic<unsigned> unjournaled{0};
  // Without a journal the name joins the process id and a per-process counter, so concurrent
  // copies get distinct names.
  const std::string temp = journal_ ? journal_->NewTempFor(hostTo)
                                    : hostTo + ".qn" + std::to_string(getpid()) + "-u" +
                                          std::to_string(++unjournaled) + ".tmp";
  if (temp.empty()) return false;
  const int in = open(hostFrom.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) return false;
  // O_EXCL refuses an existing name and O_NOFOLLOW a symlink; the new file takes the source's
  // permission bits.
  const int out = open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                       sourceStat.st_mode & 0777);
  if (out < 0) {
    close(in);
    return false;
  }
  bool ok = true;
  char buffer[65536];
  for (;;) {
    ssize_t got = read(in, buffer, sizeof buffer);
    // Reads and writes interrupted by a signal are retried; short writes go on from where they
    // stopped, and a zero write counts as failure.
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) {
      ok = got == 0;
      break;
    }
    for (ssize_t done = 0; ok && done < got;) {
      ssize_t put = write(out, buffer + done, static_cast<size_t>(got - done));
      if (put < 0 && errno == EINTR) continue;
      if (put <= 0)
        ok = false;
      else
        done += put;
    }
    if (!ok) break;
  }
  close(in);
  // The copy keeps the source's last-write time, as CopyFile does.
  struct timespec times[2];
  times[0].tv_sec = 0;
  times[0].tv_nsec = UTIME_OMIT;
  times[1] = sourceStat.st_mtim;
  // Set on the open descriptor, and only after a full copy.
  if (ok) futimens(out, times);
  if (close(out) != 0) ok = false;
  if (ok && rename(temp.c_str(), hostTo.c_str()) == 0) return true;
  // On any failure the temporary file is removed.
  unlink(temp.c_str());
  return false;
}

bool SimFiles::Copy(const std::string& from, const std::string& to, bool failIfExists) {
  // Each path is looked up once: an installation copies thousands of files
  // and every lookup of a new name scans its folder for another case.
  std::string source = Normalize(from), target = Normalize(to);
  // Only the target must be off the read-only drive; reading from it is allowed.
  if (source.empty() || target.empty() || !Writable(target)) return false;
  const std::string hostFrom = map_.ToHost(source).value_or("");
  const std::string hostTo = map_.ToHost(target).value_or("");
  struct stat sourceStat, targetStat, parentStat;
  if (!HostStat(hostFrom, &sourceStat) || S_ISDIR(sourceStat.st_mode)) return false;
  const uint32_t sourceAttributes = StoredAttributes(source, false);
  const bool existed = HostStat(hostTo, &targetStat);
  if (existed) {
    const uint32_t targetAttributes = StoredAttributes(target, S_ISDIR(targetStat.st_mode));
    // An existing target is refused when failIfExists is set, or when it is a folder or read-only.
    if (failIfExists || (targetAttributes & (kAttrDirectory | kAttrReadOnly))) return false;
  }
  // The folder must exist, as CopyFile requires.
  const std::string hostParent = hostTo.substr(0, hostTo.find_last_of('/'));
  // The parent is the host path up to its last slash.
  if (!HostStat(hostParent, &parentStat) || !S_ISDIR(parentStat.st_mode)) return false;
  // The new file needs its size, less what the one it replaces frees.
  const uint64_t needed = static_cast<uint64_t>(sourceStat.st_size);
  const uint64_t freed = existed ? static_cast<uint64_t>(targetStat.st_size) : 0;
  // Space is taken before copying and returned on failure. A 300-byte file over a 100-byte one
  // takes 200 first; over a 500-byte one it takes nothing and gives 200 back after the copy.
  if (needed > freed && !TakeSpace(target, needed - freed)) return false;
  if (!CopyThroughTemp(hostFrom, hostTo, sourceStat)) {
    if (needed > freed) GiveSpace(target, needed - freed);
    return false;
  }
  if (freed > needed) GiveSpace(target, freed - needed);
  if (!existed) map_.NoteCreated(hostTo);
  // The copy gets the source's stored bits with archive added.
  StoreAttributes(target, (sourceAttributes & kStoredBits) | kAttrArchive, false);
  return true;
}

bool SimFiles::Move(const std::string& from, const std::string& to) {
  std::string source = Normalize(from), target = Normalize(to);
  uint32_t sourceAttributes = GetAttributes(source);
  // Any existing target, file or folder, is refused, and both sides must be writable.
  if (sourceAttributes == kInvalidAttributes || GetAttributes(target) != kInvalidAttributes ||
      !Writable(source) || !Writable(target))
    return false;
  if (!IsDirectory(ParentOf(target))) return false;
  std::error_code ec;
  const std::string hostTo = *map_.ToHost(target);
  std::filesystem::rename(*map_.ToHost(source), hostTo, ec);
  if (ec) return false;
  map_.NoteCreated(hostTo);
  // A moved folder takes the attributes of everything inside it along.
  ForgetAttributes(target, true);
  // Entries left at the target were dropped just before, so only the source's bits end up there.
  RenameAttributes(source, target);
  return true;
}

bool SimFiles::RemoveTree(const std::string& path) {
  std::string normalized = Normalize(path);
  // Drive roots, such as "c:\", are refused by length.
  if (normalized.size() <= 3 || !IsDirectory(normalized) || !Writable(normalized)) return false;
  std::error_code ec;
  std::filesystem::remove_all(*map_.ToHost(normalized), ec);
  if (ec) return false;
  // Forgets the folder's entry and every one below it.
  ForgetAttributes(normalized, true);
  return true;
}

std::FILE* SimFiles::CreateForWriting(const std::string& path, bool /*ownFolder*/) {
  // An existing file is removed first, so its space and attributes are released; if that fails
  // nothing is opened.
  const uint32_t attributes = GetAttributes(path);
  if (attributes != kInvalidAttributes) {
    if (attributes & (kAttrReadOnly | kAttrDirectory)) return nullptr;
    // Replaced, not written over, as the generic form does.
    if (!RemoveFile(path)) return nullptr;
  }
  const std::string host = HostPath(path);
  if (host.empty() || !Writable(path)) return nullptr;
  std::FILE* file = std::fopen(host.c_str(), "wb");
  // Learnt like every name the sim makes, rather than forgotten as a name
  // made behind its back: the next new name in the folder is then looked
  // for without reading the folder again.
  if (file != nullptr) map_.NoteCreated(host);
  return file;
}

std::vector<FindEntry> SimFiles::Find(const std::string& pattern) const {
  std::vector<FindEntry> entries;
  std::string normalized = Normalize(pattern);
  // A pattern of three characters or fewer, a bare root, lists nothing.
  if (normalized.size() <= 3) return entries;
  std::string folder = ParentOf(normalized);
  std::string namePattern = normalized.substr(normalized.find_last_of('\\') + 1);
  std::string host = map_.ToHost(folder).value_or("");
  if (host.empty()) return entries;
  DIR* dir = opendir(host.c_str());
  if (dir == nullptr) return entries;
  // A root folder already ends in a backslash, so none is added before a name: "c:\" and "x" give
  // "c:\x", while "c:\a" and "x" give "c:\a\x".
  bool isRoot = folder.size() <= 3;
  while (dirent* entry = readdir(dir)) {
    std::string name = entry->d_name;
    if (isRoot && (name == "." || name == "..")) continue;  // a drive root has none
    if (!WildcardMatch(namePattern, name)) continue;
    struct stat st;
    // Entries that cannot be stat'ed, such as dangling links, are left out; names are reported as
    // the host stores them.
    if (stat((host + "/" + name).c_str(), &st) != 0) continue;
    FindEntry found;
    found.name = name;
    bool isDirectory = S_ISDIR(st.st_mode);
    found.attributes = (name == "." || name == "..")
                           ? kAttrDirectory
                           : StoredAttributes(folder + (isRoot ? "" : "\\") + name, isDirectory);
    found.size = isDirectory ? 0 : static_cast<uint64_t>(st.st_size);
    found.lastWrite = FileTimeFromUnix(st.st_mtim.tv_sec, st.st_mtim.tv_nsec);
    entries.push_back(found);
  }
  closedir(dir);
  return entries;
}

std::string SimFiles::CurrentDirectory() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return current_;
}

bool SimFiles::ChangeDirectory(const std::string& path) {
  // Normalized before locking because Normalize takes mutex_ itself, and a std::mutex cannot be
  // locked twice by one thread.
  std::string normalized = Normalize(path);
  if (normalized.empty() || !IsDirectory(normalized)) return false;
  std::lock_guard<std::mutex> lock(mutex_);
  current_ = normalized;
  return true;
}

}  // namespace platform::sim
