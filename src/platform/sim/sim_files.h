// The files service over the machine folder's drives. Host files carry no
// Windows attributes, so the sim keeps them in a table of its own
// (attributes.txt in the machine folder) and enforces read-only itself: the
// tests run as root, which the host's permission bits would not stop.
#pragma once

#include <map>
#include <mutex>
#include <string>

#include "platform/files.h"
#include "platform/sim/path_map.h"
#include "platform/sim/temp_journal.h"
#include "platform/windows_text.h"

namespace platform::sim {

class SimFiles : public Files {
 public:
  SimFiles(PathMap map, std::string attributeTablePath, std::string currentDirectory);

  // Reads the attribute table; false with `error` set when it is damaged.
  bool LoadAttributes(std::string* error);
  // The installation media is read as a CD is: nothing on that drive is
  // made, changed or removed.
  void SetReadOnlyDrive(char drive) { readOnlyDrive_ = UpperNameChar(drive); }
  // Whether a (normalized or not) path may be written.
  bool Writable(const std::string& path) const;
  // A drive with only this much space left: a copy that does not fit fails
  // (the disk is full); a removed file gives its space back.
  void SetFreeSpace(char drive, uint64_t bytes);
  // Where copies note their temporary files; without one they are not noted.
  void SetTempJournal(TempJournal* journal) { journal_ = journal; }

  std::string NativePath(const std::string& path) const override;
  uint32_t GetAttributes(const std::string& path) const override;
  bool SetAttributes(const std::string& path, uint32_t attributes) override;
  bool GetLastWriteTime(const std::string& path, FileTime* time) const override;
  bool SetLastWriteTime(const std::string& path, FileTime time) override;
  bool MakeDirectory(const std::string& path) override;
  bool RemoveEmptyDirectory(const std::string& path) override;
  bool RemoveFile(const std::string& path) override;
  bool Copy(const std::string& from, const std::string& to, bool failIfExists) override;
  bool Move(const std::string& from, const std::string& to) override;
  bool RemoveTree(const std::string& path) override;
  std::FILE* CreateForWriting(const std::string& path, bool ownFolder) override;
  std::vector<FindEntry> Find(const std::string& pattern) const override;
  std::string CurrentDirectory() const override;
  bool ChangeDirectory(const std::string& path) override;

  // Windows path to host path, or empty when the path cannot be addressed.
  std::string HostPath(const std::string& path) const;
  std::string Normalize(const std::string& path) const;

 private:
  uint32_t StoredAttributes(const std::string& normalized, bool isDirectory) const;
  void StoreAttributes(const std::string& normalized, uint32_t attributes, bool isDirectory);
  void RenameAttributes(const std::string& from, const std::string& to);
  void ForgetAttributes(const std::string& normalized, bool withChildren);
  void SaveAttributes();

  // Copies the bytes to a temporary file beside `hostTo` and renames it
  // into place, so a failed copy leaves the destination as it was.
  bool CopyThroughTemp(const std::string& hostFrom, const std::string& hostTo,
                       const struct stat& sourceStat);

  PathMap map_;
  TempJournal* journal_ = nullptr;
  char readOnlyDrive_ = 0;
  // Free bytes of the drives that have a limit, by upper-case letter.
  std::map<char, uint64_t> freeSpace_;
  // Takes `bytes` of the path's drive; false when they do not fit.
  bool TakeSpace(const std::string& normalized, uint64_t bytes);
  void GiveSpace(const std::string& normalized, uint64_t bytes);
  std::string tablePath_;
  std::string current_;
  mutable std::mutex mutex_;
  std::map<std::string, uint32_t> attributes_;  // lower-case Windows path -> bits
};

FileTime FileTimeFromUnix(int64_t seconds, int64_t nanoseconds);
void FileTimeToUnix(FileTime time, int64_t* seconds, int64_t* nanoseconds);

}  // namespace platform::sim
