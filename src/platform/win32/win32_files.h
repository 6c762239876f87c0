/*
 * Declares the Windows file service. Each call maps to one or a few ANSI file-system functions and
 * reports failure as false, an invalid-attributes value, null or an empty result. NativePath hands
 * paths back unchanged. The only state is a cache of folder access lists used when moving files
 * between folders, guarded by a mutex.
 */
#pragma once

#include <map>
#include <mutex>
#include <string>

#include "platform/files.h"

namespace platform::win32 {

class Win32Files : public Files {
 public:
  std::string NativePath(const std::string& path) const override { return path; }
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
  bool MoveToFolderOf(const std::string& from, const std::string& to) override;
  std::FILE* CreateForWriting(const std::string& path, bool ownFolder) override;
  bool FinishWrittenFile(std::FILE* file, const std::string& path, const FileTime* lastWrite,
                         uint32_t attributes) override;
  std::vector<FindEntry> Find(const std::string& pattern) const override;
  std::string CurrentDirectory() const override;
  bool ChangeDirectory(const std::string& path) override;

 private:
  // A folder's access list as bytes, empty when it has none or cannot be
  // read; read once per folder.
  std::string FolderAccessList(const std::string& folder);

  // Held across the whole lookup, including the system read, so two threads asking for the same
  // folder read it only once.
  std::mutex accessListsMutex_;
  // Folder path to its list bytes; an empty string is stored for a folder whose list could not be
  // read. Once kMaxAccessLists entries are held, further folders are read on every call.
  std::map<std::string, std::string> accessLists_;
};

}  // namespace platform::win32
