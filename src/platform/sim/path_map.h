// Maps Windows paths onto host folders: each drive letter is a host folder,
// and components are found without regard to case, as Windows finds them.
#pragma once

#include <sys/stat.h>

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>

namespace platform::sim {

class PathMap {
 public:
  void Mount(char driveLetter, const std::string& hostRoot);
  bool IsMounted(char driveLetter) const;

  // "C:\a\..\b" relative to the current directory when not absolute.
  // Returns the normalised Windows path ("C:\b"), or nothing for paths the
  // sim cannot address (no drive, unmounted drive, UNC names).
  std::optional<std::string> Normalize(const std::string& path,
                                       const std::string& currentDirectory) const;

  // The host path of a normalised Windows path; each existing component is
  // taken with its on-disk case, missing ones as written.
  std::optional<std::string> ToHost(const std::string& windowsPath) const;

  // The sim made the entry at `hostPath` itself: its folder's name index
  // learns the name instead of being read again.
  void NoteCreated(const std::string& hostPath) const;
  // Someone may make or remove the entry at `hostPath` behind the sim's
  // back (a stream opened on a native path): its folder is read again.
  void NoteMayChange(const std::string& hostPath) const;

 private:
  // What lookups found on disk. An installation asks for the same few
  // folders thousands of times, and for thousands of new names in one
  // folder, each of which needs the folder searched for another case.
  //  - Folders by their Windows path as asked for: a hit costs one lstat of
  //    the remembered host folder instead of one per component; a folder
  //    that has gone (or is no folder any more) is looked up anew.
  //  - Name indexes of folders (lower-case name -> on-disk name), good while
  //    the folder's inode and modification time are those seen when it was
  //    read, or since the sim's own last change to it. A name found there is
  //    checked with an lstat before it is used.
  class LookupCache {
   public:
    std::optional<std::string> FindFolder(const std::string& windowsFolder);
    void StoreFolder(const std::string& windowsFolder, const std::string& hostFolder);

    // Nothing when the folder has no current index; else the on-disk name,
    // or an empty string when no entry matches.
    std::optional<std::string> FindName(const std::string& hostFolder, const std::string& name);
    void StoreNames(const std::string& hostFolder, const struct stat& seen,
                    std::unordered_map<std::string, std::string> names);
    void NoteCreated(const std::string& hostFolder, const std::string& name);
    void Forget(const std::string& hostFolder);

   private:
    struct NameIndex {
      uint64_t inode = 0;
      int64_t seconds = 0, nanoseconds = 0;
      std::unordered_map<std::string, std::string> names;
    };
    static constexpr size_t kMaxFolders = 4096;
    static constexpr size_t kMaxIndexes = 64;
    std::mutex mutex_;
    std::unordered_map<std::string, std::string> folders_;
    std::unordered_map<std::string, NameIndex> indexes_;
  };

  std::optional<std::string> FindOnDisk(const std::string& folder, const std::string& name) const;

  std::map<char, std::string> roots_;  // upper-case letter -> host folder
  // Copies of a map share what it found; mounting starts afresh.
  std::shared_ptr<LookupCache> cache_ = std::make_shared<LookupCache>();
};

// Wildcard match of a name against "*" and "?" patterns, without case;
// "*.*" matches names without a dot too.
bool WildcardMatch(const std::string& pattern, const std::string& name);

}  // namespace platform::sim
