#include "platform/win32/win32_files.h"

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
