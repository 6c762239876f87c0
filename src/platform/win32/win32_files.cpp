#include "platform/win32/win32_files.h"

#include <aclapi.h>
#include <fcntl.h>
#include <io.h>
#include <windows.h>

namespace platform::win32 {

namespace {

FileTime FromFiletime(const FILETIME& ft) {
  return FileTime{(uint64_t(ft.dwHighDateTime) << 32) | ft.dwLowDateTime};
}

FILETIME ToFiletime(FileTime t) {
  FILETIME ft;
  ft.dwLowDateTime = static_cast<DWORD>(t.ticks & 0xFFFFFFFFu);
  ft.dwHighDateTime = static_cast<DWORD>(t.ticks >> 32);
  return ft;
}

constexpr size_t kWriteBuffer = 64 * 1024;
constexpr size_t kMaxAccessLists = 1600;  // the engine's folder table

// The folder holding a path; for a file at a drive's root, the root.
std::string ParentFolder(const std::string& path) {
  const size_t slash = path.find_last_of("\\/");
  if (slash == std::string::npos) return ".";
  return path.substr(0, slash == 2 && path[1] == ':' ? 3 : slash);
}

}  // namespace

uint32_t Win32Files::GetAttributes(const std::string& path) const {
  DWORD a = GetFileAttributesA(path.c_str());
  return a == INVALID_FILE_ATTRIBUTES ? kInvalidAttributes : a;
}

bool Win32Files::SetAttributes(const std::string& path, uint32_t attributes) {
  return SetFileAttributesA(path.c_str(), attributes) != 0;
}

bool Win32Files::GetLastWriteTime(const std::string& path, FileTime* time) const {
  WIN32_FILE_ATTRIBUTE_DATA data;
  if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data)) return false;
  *time = FromFiletime(data.ftLastWriteTime);
  return true;
}

bool Win32Files::SetLastWriteTime(const std::string& path, FileTime time) {
  HANDLE h = CreateFileA(path.c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE,
                         nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (h == INVALID_HANDLE_VALUE) return false;
  FILETIME ft = ToFiletime(time);
  BOOL ok = SetFileTime(h, nullptr, nullptr, &ft);
  CloseHandle(h);
  return ok != 0;
}

bool Win32Files::MakeDirectory(const std::string& path) {
  return CreateDirectoryA(path.c_str(), nullptr) != 0;
}

bool Win32Files::RemoveEmptyDirectory(const std::string& path) {
  return RemoveDirectoryA(path.c_str()) != 0;
}

bool Win32Files::RemoveFile(const std::string& path) {
  return DeleteFileA(path.c_str()) != 0;
}

bool Win32Files::Copy(const std::string& from, const std::string& to, bool failIfExists) {
  return CopyFileA(from.c_str(), to.c_str(), failIfExists ? TRUE : FALSE) != 0;
}

bool Win32Files::Move(const std::string& from, const std::string& to) {
  return MoveFileA(from.c_str(), to.c_str()) != 0;
}

std::string Win32Files::FolderAccessList(const std::string& folder) {
  std::lock_guard<std::mutex> lock(accessListsMutex_);
  auto known = accessLists_.find(folder);
  if (known != accessLists_.end()) return known->second;
  std::string bytes;
  PACL dacl = nullptr;
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  if (GetNamedSecurityInfoA(folder.c_str(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr,
                            nullptr, &dacl, nullptr, &descriptor) == ERROR_SUCCESS) {
    if (dacl != nullptr) bytes.assign(reinterpret_cast<const char*>(dacl), dacl->AclSize);
    LocalFree(descriptor);
  }
  // Kept for the run: an installation moves many files into few folders.
  if (accessLists_.size() < kMaxAccessLists) accessLists_.emplace(folder, bytes);
  return bytes;
}

bool Win32Files::MoveToFolderOf(const std::string& from, const std::string& to) {
  // Without MOVEFILE_COPY_ALLOWED: another volume fails instead of copying.
  if (!MoveFileExA(from.c_str(), to.c_str(), 0)) return false;
  // A renamed file keeps the security descriptor it had, inherited from the
  // folder it was made in. Where the new folder's list differs, an empty,
  // unprotected list makes it take what the new folder hands down, as a
  // file made there does; where the lists are the same it has that already.
  // Where that cannot be done the file stays moved.
  const std::string oldList = FolderAccessList(ParentFolder(from));
  if (oldList.empty() || oldList != FolderAccessList(ParentFolder(to))) {
    ACL empty;
    if (InitializeAcl(&empty, sizeof empty, ACL_REVISION))
      SetNamedSecurityInfoA(const_cast<char*>(to.c_str()), SE_FILE_OBJECT,
                            DACL_SECURITY_INFORMATION | UNPROTECTED_DACL_SECURITY_INFORMATION,
                            nullptr, nullptr, &empty, nullptr);
  }
  MarkForArchiving(to);
  return true;
}

std::FILE* Win32Files::CreateForWriting(const std::string& path, bool ownFolder) {
  // Created first, asked about only when that fails: asking for a name that
  // is not there makes the system search the whole folder, and the
  // creation searches it again. In a folder of our own, a file system that
  // would search it for the name in another case is told not to: with
  // thousands of unpacked files that search costs more than the writing.
  const DWORD flags = FILE_ATTRIBUTE_NORMAL | (ownFolder ? FILE_FLAG_POSIX_SEMANTICS : 0);
  auto create = [&path, flags] {
    return CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS, flags,
                       nullptr);
  };
  HANDLE h = create();
  if (h == INVALID_HANDLE_VALUE) {
    const DWORD attributes = GetFileAttributesA(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES ||
        (attributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY)))
      return nullptr;
    // Hidden or system: the system will not re-create it, so it goes first.
    if (!DeleteFileA(path.c_str())) return nullptr;
    h = create();
    if (h == INVALID_HANDLE_VALUE) return nullptr;
  }
  const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(h), _O_WRONLY | _O_BINARY);
  if (fd == -1) {
    CloseHandle(h);
    return nullptr;
  }
  std::FILE* file = _fdopen(fd, "wb");
  if (file == nullptr) {
    _close(fd);
    return nullptr;
  }
  // The reader hands over blocks of up to 32 KB; a small buffer would cut
  // each into several writes.
  std::setvbuf(file, nullptr, _IOFBF, kWriteBuffer);
  return file;
}

bool Win32Files::FinishWrittenFile(std::FILE* file, const std::string& path,
                                   const FileTime* lastWrite, uint32_t attributes) {
  // Everything written reaches the file before the stamp: a later write
  // would move its time again.
  bool clean = std::fflush(file) == 0 && !std::ferror(file);
  bool stamped = false;
  if (clean) {
    // Time and attributes through the handle that wrote the file, in one
    // call, rather than opening it twice more by name.
    FILE_BASIC_INFO info{};
    if (lastWrite != nullptr) {
      const FILETIME ft = ToFiletime(*lastWrite);
      info.LastWriteTime.LowPart = ft.dwLowDateTime;
      info.LastWriteTime.HighPart = static_cast<LONG>(ft.dwHighDateTime);
    }
    info.FileAttributes = attributes;
    const HANDLE h = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(file)));
    stamped = h != INVALID_HANDLE_VALUE &&
              SetFileInformationByHandle(h, FileBasicInfo, &info, sizeof info) != 0;
  }
  clean = std::fclose(file) == 0 && clean;
  if (!clean) return false;
  if (!stamped) {
    if (lastWrite != nullptr) SetLastWriteTime(path, *lastWrite);
    SetAttributes(path, attributes);
  }
  return true;
}

bool Win32Files::RemoveTree(const std::string& path) {
  for (const FindEntry& entry : Find(path + "\\*.*")) {
    if (entry.name == "." || entry.name == "..") continue;
    std::string child = path + "\\" + entry.name;
    if (entry.attributes & kAttrDirectory) {
      if (!RemoveTree(child)) return false;
    } else {
      if (entry.attributes & kAttrReadOnly)
        SetFileAttributesA(child.c_str(), FILE_ATTRIBUTE_NORMAL);
      if (!DeleteFileA(child.c_str())) return false;
    }
  }
  return RemoveDirectoryA(path.c_str()) != 0;
}

std::vector<FindEntry> Win32Files::Find(const std::string& pattern) const {
  std::vector<FindEntry> entries;
  WIN32_FIND_DATAA data;
  HANDLE h = FindFirstFileA(pattern.c_str(), &data);
  if (h == INVALID_HANDLE_VALUE) return entries;
  do {
    FindEntry e;
    e.name = data.cFileName;
    e.attributes = data.dwFileAttributes;
    e.size = (uint64_t(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
    e.lastWrite = FromFiletime(data.ftLastWriteTime);
    entries.push_back(e);
  } while (FindNextFileA(h, &data));
  FindClose(h);
  return entries;
}

std::string Win32Files::CurrentDirectory() const {
  char buffer[MAX_PATH + 1];
  DWORD n = GetCurrentDirectoryA(sizeof buffer, buffer);
  if (n == 0 || n > MAX_PATH) return {};
  return std::string(buffer, n);
}

bool Win32Files::ChangeDirectory(const std::string& path) {
  return SetCurrentDirectoryA(path.c_str()) != 0;
}

}  // namespace platform::win32
