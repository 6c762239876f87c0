#include "platform/files.h"

namespace platform {

// The generic forms ask first and act by path; a backend that can do both
// with the one handle it writes through overrides them.

bool Files::MoveToFolderOf(const std::string& from, const std::string& to) {
  if (!Move(from, to)) return false;
  MarkForArchiving(to);
  return true;
}

void Files::MarkForArchiving(const std::string& path) {
  const uint32_t attributes = GetAttributes(path);
  if (attributes == kInvalidAttributes || (attributes & (kAttrArchive | kAttrDirectory))) return;
  SetAttributes(path, (attributes & ~static_cast<uint32_t>(kAttrNormal)) | kAttrArchive);
}

std::FILE* Files::CreateForWriting(const std::string& path, bool /*ownFolder*/) {
  const uint32_t attributes = GetAttributes(path);
  if (attributes != kInvalidAttributes) {
    if (attributes & (kAttrReadOnly | kAttrDirectory)) return nullptr;
    // Replaced rather than written over: a longer old file must not keep its
    // tail, and the system will not re-create a hidden or system file.
    if (!RemoveFile(path)) return nullptr;
  }
  return std::fopen(NativePath(path).c_str(), "wb");
}

bool Files::FinishWrittenFile(std::FILE* file, const std::string& path, const FileTime* lastWrite,
                              uint32_t attributes) {
  // A failed flush means the file on disk is not what was written.
  const bool clean = !std::ferror(file);
  if (std::fclose(file) != 0 || !clean) return false;
  if (lastWrite != nullptr && Exists(path)) SetLastWriteTime(path, *lastWrite);
  SetAttributes(path, attributes);
  return true;
}

}  // namespace platform
