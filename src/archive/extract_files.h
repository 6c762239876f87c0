// The files of one extraction: the cabinets the reader opens and the files
// it writes. The reader's file callbacks are plain functions, so they reach
// the table bound to the calling thread; each extraction worker binds its own.
#pragma once

#include <cstdint>
#include <cstdio>
#include <map>
#include <string>

#include "platform/files.h"

namespace archive {

class ExtractFileTable {
 public:
  explicit ExtractFileTable(platform::Files& files) : files_(files) {}
  ~ExtractFileTable();  // closes whatever the reader left open
  ExtractFileTable(const ExtractFileTable&) = delete;
  ExtractFileTable& operator=(const ExtractFileTable&) = delete;

  // Handles are never 0 (the reader takes 0 as "skip this file"); -1 on
  // failure.
  intptr_t OpenForReading(const std::string& path);
  // Creates the file or empties an existing one. A read-only file or a folder
  // is refused, as the system refuses to open them for writing.
  intptr_t CreateForWriting(const std::string& path);

  uint32_t Read(intptr_t handle, void* buffer, uint32_t count);
  uint32_t Write(intptr_t handle, const void* buffer, uint32_t count);
  int32_t Seek(intptr_t handle, int32_t distance, int origin);
  // 0 when the file was closed with everything written, -1 otherwise.
  int Close(intptr_t handle);

  // The Windows path a handle was opened under; empty for an unknown handle.
  std::string PathOf(intptr_t handle) const;
  size_t OpenCount() const { return open_.size(); }

 private:
  struct Slot {
    std::FILE* file = nullptr;
    std::string path;
  };
  intptr_t Add(std::FILE* file, const std::string& path);
  std::FILE* Find(intptr_t handle) const;

  platform::Files& files_;
  std::map<intptr_t, Slot> open_;
  intptr_t next_ = 1;
};

// Makes a table the one the callbacks below use on this thread, until the
// binding goes away.
class ExtractFileBinding {
 public:
  explicit ExtractFileBinding(ExtractFileTable& table);
  ~ExtractFileBinding();
  ExtractFileBinding(const ExtractFileBinding&) = delete;
  ExtractFileBinding& operator=(const ExtractFileBinding&) = delete;

 private:
  ExtractFileTable* previous_;
};

// The seven callbacks for FDICreate, over the bound table. Without a bound
// table every open fails.
void* ExtractAlloc(uint32_t size);
void ExtractFree(void* memory);
intptr_t ExtractOpen(const char* name, int flags, int permission);
uint32_t ExtractRead(intptr_t handle, void* buffer, uint32_t count);
uint32_t ExtractWrite(intptr_t handle, const void* buffer, uint32_t count);
int ExtractClose(intptr_t handle);
int32_t ExtractSeek(intptr_t handle, int32_t distance, int origin);

}  // namespace archive
