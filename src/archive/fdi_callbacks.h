// The documented shape of the reader's I/O: seven plain functions that carry
// no context. FdiCallbacks presents them as an FdiSystem, so tools and tests
// written against that shape keep working over the context-carrying reader.
#pragma once

#include <cstdint>

#include "archive/fdi_system.h"

namespace archive {

using FdiAlloc = void* (*)(uint32_t size);
using FdiFree = void (*)(void* memory);
using FdiOpen = intptr_t (*)(const char* name, int flags, int permission);  // -1 on failure
using FdiRead = uint32_t (*)(intptr_t handle, void* buffer, uint32_t count);
using FdiWrite = uint32_t (*)(intptr_t handle, const void* buffer, uint32_t count);
using FdiClose = int (*)(intptr_t handle);                                   // 0 on success
using FdiSeek = int32_t (*)(intptr_t handle, int32_t distance, int origin);  // -1 on failure

class FdiCallbacks final : public FdiSystem {
 public:
  FdiCallbacks() = default;
  FdiCallbacks(FdiAlloc alloc, FdiFree free, FdiOpen open, FdiRead read, FdiWrite write,
               FdiClose close, FdiSeek seek)
      : alloc_(alloc),
        free_(free),
        open_(open),
        read_(read),
        write_(write),
        close_(close),
        seek_(seek) {}

  // Every one of the seven functions was given.
  bool Complete() const;

  void* Alloc(uint32_t size) override { return alloc_(size); }
  void Free(void* memory) override { free_(memory); }
  intptr_t Open(const char* name, int flags, int permission) override {
    return open_(name, flags, permission);
  }
  uint32_t Read(intptr_t handle, void* buffer, uint32_t count) override {
    return read_(handle, buffer, count);
  }
  uint32_t Write(intptr_t handle, const void* buffer, uint32_t count) override {
    return write_(handle, buffer, count);
  }
  int Close(intptr_t handle) override { return close_(handle); }
  int32_t Seek(intptr_t handle, int32_t distance, int origin) override {
    return seek_(handle, distance, origin);
  }

 private:
  FdiAlloc alloc_ = nullptr;
  FdiFree free_ = nullptr;
  FdiOpen open_ = nullptr;
  FdiRead read_ = nullptr;
  FdiWrite write_ = nullptr;
  FdiClose close_ = nullptr;
  FdiSeek seek_ = nullptr;
};

}  // namespace archive
