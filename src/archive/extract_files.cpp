/*
 * Maps small integer handles to open files for the cabinet reader. Files read or written directly
 * get a std::FILE, while files created with ownFolder get an empty slot whose data goes to a
 * WriteBehind keyed by the same handle. Each reader call looks the handle up in open_ and takes
 * the direct or the written-behind path by whether the slot holds a file. A handle leaves the
 * table on FinishWritten or Close, whichever comes first.
 */
#include "archive/extract_files.h"

#include <cstdlib>

namespace archive {
namespace {

// Access bits of the descriptor-style open flags: 0 read, 1 write, 2 both.
constexpr int kAccessMask = 0x0003;
constexpr size_t kReadBuffer = 64 * 1024;

}  // namespace

// Slots written behind hold no file here; behind_, destroyed as a member after this body, holds
// their state.
ExtractFileTable::~ExtractFileTable() {
  for (auto& [handle, slot] : open_)
    if (slot.file != nullptr) std::fclose(slot.file);
}

// Handles count up from 1 and are never reused within one table, so a stale handle finds nothing
// rather than a newer file.
intptr_t ExtractFileTable::Add(std::FILE* file, const std::string& path) {
  intptr_t handle = next_++;
  open_[handle] = Slot{file, path};
  return handle;
}

std::FILE* ExtractFileTable::Find(intptr_t handle) const {
  auto it = open_.find(handle);
  return it == open_.end() ? nullptr : it->second.file;
}

intptr_t ExtractFileTable::OpenForReading(const std::string& path) {
  // Missing paths and folders get -1 before any open is tried.
  uint32_t attributes = files_.GetAttributes(path);
  if (attributes == platform::kInvalidAttributes || (attributes & platform::kAttrDirectory))
    return -1;
  std::FILE* file = std::fopen(files_.NativePath(path).c_str(), "rb");
  if (file == nullptr) return -1;
  // The reader takes data blocks of up to 32 KB at a time; a small buffer
  // would fetch each in many pieces.
  std::setvbuf(file, nullptr, _IOFBF, kReadBuffer);
  return Add(file, path);
}

intptr_t ExtractFileTable::CreateForWriting(const std::string& path, bool ownFolder) {
  if (ownFolder) {
    if (!behind_) behind_ = std::make_unique<WriteBehind>(files_);
    // The slot is added first to get the handle the write behind is keyed by, and removed again
    // when Create refuses.
    const intptr_t handle = Add(nullptr, path);
    if (behind_->Create(handle, path)) return handle;
    open_.erase(handle);
    return -1;
  }
  std::FILE* file = files_.CreateForWriting(path, ownFolder);
  return file == nullptr ? -1 : Add(file, path);
}

bool ExtractFileTable::FinishWrites() {
  // True when nothing was ever written behind.
  return !behind_ || behind_->Drain();
}

std::string ExtractFileTable::WriteProblem() const {
  return behind_ ? behind_->Problem() : std::string();
}

int ExtractFileTable::FilesCreatedBehind() const {
  return behind_ ? behind_->FilesCreated() : 0;
}

bool ExtractFileTable::FinishWritten(intptr_t handle, const platform::FileTime* lastWrite,
                                     uint32_t attributes) {
  auto it = open_.find(handle);
  if (it == open_.end()) return false;
  // Copied before the erase, so the handle is forgotten whether or not finishing succeeds.
  const Slot slot = it->second;
  open_.erase(it);
  if (slot.file == nullptr) {
    std::optional<platform::FileTime> stamp;
    if (lastWrite != nullptr) stamp = *lastWrite;
    return behind_->Finish(handle, stamp, attributes);
  }
  return files_.FinishWrittenFile(slot.file, slot.path, lastWrite, attributes);
}

uint32_t ExtractFileTable::Read(intptr_t handle, void* buffer, uint32_t count) {
  std::FILE* file = Find(handle);
  if (file == nullptr) return kFdiIoError;
  size_t got = std::fread(buffer, 1, count, file);
  // A short count without a stream error is the end of the file and goes back as the count read.
  if (got < count && std::ferror(file)) return kFdiIoError;
  return static_cast<uint32_t>(got);
}

uint32_t ExtractFileTable::Write(intptr_t handle, const void* buffer, uint32_t count) {
  auto it = open_.find(handle);
  if (it != open_.end() && it->second.file == nullptr)
    return behind_->Write(handle, buffer, count) ? count : 0;
  std::FILE* file = Find(handle);
  if (file == nullptr) return kFdiIoError;
  return static_cast<uint32_t>(std::fwrite(buffer, 1, count, file));
}

int32_t ExtractFileTable::Seek(intptr_t handle, int32_t distance, int origin) {
  std::FILE* file = Find(handle);
  // Files written behind cannot seek: their slot has no file, so the result is -1.
  if (file == nullptr) return -1;
  int whence = origin == kFdiSeekCurrent ? SEEK_CUR : origin == kFdiSeekEnd ? SEEK_END : SEEK_SET;
  if (std::fseek(file, distance, whence) != 0) return -1;
  long position = std::ftell(file);
  // Positions past the int32_t range are refused, as the reader's seek result is 32-bit.
  return position < 0 || position > 0x7FFFFFFF ? -1 : static_cast<int32_t>(position);
}

int ExtractFileTable::Close(intptr_t handle) {
  auto it = open_.find(handle);
  if (it == open_.end()) return -1;
  std::FILE* file = it->second.file;
  open_.erase(it);
  if (file == nullptr) {
    // Closing without FinishWritten drops the file written behind and reports failure.
    behind_->Abandon(handle);
    return -1;  // not finished: not the entry whole
  }
  // A failed flush means the file on disk is not what was written.
  bool clean = !std::ferror(file);
  return std::fclose(file) == 0 && clean ? 0 : -1;
}

std::string ExtractFileTable::PathOf(intptr_t handle) const {
  auto it = open_.find(handle);
  return it == open_.end() ? std::string() : it->second.path;
}

void* ExtractFileTable::Alloc(uint32_t size) {
  return std::malloc(size);
}

void ExtractFileTable::Free(void* memory) {
  std::free(memory);
}

intptr_t ExtractFileTable::Open(const char* name, int flags, int /*permission*/) {
  if (name == nullptr) return -1;
  // Any write access bit creates the file directly, never behind, since this path passes no
  // ownFolder; the permission argument is ignored.
  return (flags & kAccessMask) != 0 ? CreateForWriting(name) : OpenForReading(name);
}

}  // namespace archive
