// The files of one extraction: the cabinets the reader opens and the files
// it writes. It is the reader's I/O for that extraction alone, so two
// extractions never see each other's handles.
#pragma once

#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <string>

#include "archive/fdi_system.h"
#include "archive/write_behind.h"
#include "platform/files.h"

namespace archive {

class ExtractFileTable final : public FdiSystem {
 public:
  explicit ExtractFileTable(platform::Files& files) : files_(files) {}
  ~ExtractFileTable();  // closes whatever the reader left open
  ExtractFileTable(const ExtractFileTable&) = delete;
  ExtractFileTable& operator=(const ExtractFileTable&) = delete;

  // Handles are never 0 (the reader takes 0 as "skip this file"); -1 on
  // failure.
  intptr_t OpenForReading(const std::string& path);
  // Creates the file or empties an existing one. A read-only file or a folder
  // is refused, as the system refuses to open them for writing. `ownFolder`
  // as for platform::Files::CreateForWriting; such files are written behind
  // the reader, so a failure shows in a later call and in FinishWrites.
  intptr_t CreateForWriting(const std::string& path, bool ownFolder = false);
  // Closes a file from CreateForWriting and gives it its last-write time
  // (none: left as it is) and attributes; false when it was not written
  // whole or the handle is unknown.
  bool FinishWritten(intptr_t handle, const platform::FileTime* lastWrite, uint32_t attributes);

  // Waits until every file written behind is done; false when one failed.
  bool FinishWrites();
  // Why a file written behind failed; empty while none did.
  std::string WriteProblem() const;
  // Files created behind the reader so far.
  int FilesCreatedBehind() const;

  // The reader's calls. Open creates for writing when the flags ask for
  // write access, else opens for reading.
  void* Alloc(uint32_t size) override;
  void Free(void* memory) override;
  intptr_t Open(const char* name, int flags, int permission) override;
  uint32_t Read(intptr_t handle, void* buffer, uint32_t count) override;
  uint32_t Write(intptr_t handle, const void* buffer, uint32_t count) override;
  int32_t Seek(intptr_t handle, int32_t distance, int origin) override;
  // 0 when the file was closed with everything written, -1 otherwise.
  int Close(intptr_t handle) override;

  // The Windows path a handle was opened under; empty for an unknown handle.
  std::string PathOf(intptr_t handle) const;
  size_t OpenCount() const { return open_.size(); }

 private:
  struct Slot {
    std::FILE* file = nullptr;  // null for a file written behind
    std::string path;
  };
  intptr_t Add(std::FILE* file, const std::string& path);
  std::FILE* Find(intptr_t handle) const;

  platform::Files& files_;
  std::map<intptr_t, Slot> open_;
  intptr_t next_ = 1;
  // Started with the first file of a folder of our own.
  std::unique_ptr<WriteBehind> behind_;
};

}  // namespace archive
