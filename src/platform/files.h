// Files and folders, addressed by Windows paths ("C:\Program Files\App").
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace platform {

// Attribute bits as the file system reports them.
enum FileAttribute : uint32_t {
  kAttrReadOnly = 0x01,
  kAttrHidden = 0x02,
  kAttrSystem = 0x04,
  kAttrDirectory = 0x10,
  kAttrArchive = 0x20,
  kAttrNormal = 0x80,
};
constexpr uint32_t kInvalidAttributes = 0xFFFFFFFFu;

// 100-nanosecond intervals since 1601-01-01 UTC, the file system's clock.
struct FileTime {
  uint64_t ticks = 0;
  bool operator==(const FileTime&) const = default;
};

struct FindEntry {
  std::string name;  // the file name alone, as stored
  uint32_t attributes = 0;
  uint64_t size = 0;
  FileTime lastWrite;
};

class Files {
 public:
  virtual ~Files() = default;

  // The path under which the standard library can open the file
  // (std::fstream, fopen). On the real system this is the path itself.
  virtual std::string NativePath(const std::string& path) const = 0;

  virtual uint32_t GetAttributes(const std::string& path) const = 0;
  virtual bool SetAttributes(const std::string& path, uint32_t attributes) = 0;
  virtual bool GetLastWriteTime(const std::string& path, FileTime* time) const = 0;
  virtual bool SetLastWriteTime(const std::string& path, FileTime time) = 0;

  virtual bool MakeDirectory(const std::string& path) = 0;  // one level
  virtual bool RemoveEmptyDirectory(const std::string& path) = 0;
  virtual bool RemoveFile(const std::string& path) = 0;
  // Copies contents, attributes and time; fails when the target exists and
  // failIfExists is set, or when the target is read-only.
  virtual bool Copy(const std::string& from, const std::string& to, bool failIfExists) = 0;
  virtual bool Move(const std::string& from, const std::string& to) = 0;
  // Deletes a folder with everything below it.
  virtual bool RemoveTree(const std::string& path) = 0;

  // Gives a file a new name on the same volume and leaves it as a copy made
  // there would be: marked for archiving, and with the security settings
  // the destination folder hands down, not those of the folder it came
  // from. False, with nothing moved, when the target exists or lies on
  // another volume.
  virtual bool MoveToFolderOf(const std::string& from, const std::string& to);

  // A new file to write, or an existing one emptied; a read-only file and a
  // folder are refused, a hidden or system one is replaced, as the system
  // would not re-create it. nullptr on failure. Written files end with
  // FinishWrittenFile. `ownFolder`: the folder was made by this run for
  // names it chooses itself, so the name need not be matched against other
  // names there without regard to case (a file system that matches that
  // way in any case may ignore it).
  virtual std::FILE* CreateForWriting(const std::string& path, bool ownFolder);
  // Closes a file from CreateForWriting, then gives it the last-write time
  // (none: the time stays) and the attributes. False when its data did not
  // all reach the disk; the file then keeps its own time and attributes.
  virtual bool FinishWrittenFile(std::FILE* file, const std::string& path,
                                 const FileTime* lastWrite, uint32_t attributes);

  // Entries matching a pattern such as "C:\Setup\^!*.*" ('*' and '?' in the
  // last component, compared without case), "." and ".." included for
  // folders as the real system reports them.
  virtual std::vector<FindEntry> Find(const std::string& pattern) const = 0;

  virtual std::string CurrentDirectory() const = 0;
  virtual bool ChangeDirectory(const std::string& path) = 0;

  // Convenience built on the calls above.
  // Sets the archive bit when it is clear, as writing the file would.
  void MarkForArchiving(const std::string& path);
  bool Exists(const std::string& path) const { return GetAttributes(path) != kInvalidAttributes; }
  bool IsDirectory(const std::string& path) const {
    uint32_t a = GetAttributes(path);
    return a != kInvalidAttributes && (a & kAttrDirectory) != 0;
  }
};

}  // namespace platform
