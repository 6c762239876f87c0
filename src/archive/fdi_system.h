// The memory and file I/O a cabinet reader performs, and the caller's own
// state behind it: every call reaches the object the reader was created
// with, so readers on different threads, or two on one thread, never share
// a file table.
#pragma once

#include <cstdint>

namespace archive {

// Open flags and seek origins as the descriptor-based file calls use them.
constexpr int kFdiOpenReadOnly = 0x0000;
constexpr int kFdiOpenBinary = 0x8000;
constexpr int kFdiSeekSet = 0;
constexpr int kFdiSeekCurrent = 1;
constexpr int kFdiSeekEnd = 2;
constexpr uint32_t kFdiIoError = 0xFFFFFFFFu;  // read/write failure result

class FdiSystem {
 public:
  virtual ~FdiSystem() = default;

  // nullptr when the memory is not there.
  virtual void* Alloc(uint32_t size) = 0;
  virtual void Free(void* memory) = 0;
  // A handle other than 0 and -1; -1 on failure.
  virtual intptr_t Open(const char* name, int flags, int permission) = 0;
  // The count moved (less at the end of a file), or kFdiIoError.
  virtual uint32_t Read(intptr_t handle, void* buffer, uint32_t count) = 0;
  virtual uint32_t Write(intptr_t handle, const void* buffer, uint32_t count) = 0;
  // 0 on success.
  virtual int Close(intptr_t handle) = 0;
  // The new position from the start, or -1.
  virtual int32_t Seek(intptr_t handle, int32_t distance, int origin) = 0;
};

}  // namespace archive
