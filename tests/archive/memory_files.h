// In-memory files behind the cabinet reader's I/O, for tests: cabinets are
// byte vectors by name, extracted members are captured, and every handle
// and allocation is tracked so a test can see leaks and peak memory. Each
// test makes its own.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "archive/fdi.h"

namespace archive_test {

using Bytes = std::vector<uint8_t>;

class MemoryFiles final : public archive::FdiSystem {
 public:
  void* Alloc(uint32_t size) override;
  void Free(void* memory) override;  // aborts on memory it did not hand out
  intptr_t Open(const char* name, int flags, int permission) override;
  uint32_t Read(intptr_t handle, void* buffer, uint32_t count) override;
  uint32_t Write(intptr_t handle, const void* buffer, uint32_t count) override;
  int Close(intptr_t handle) override;
  int32_t Seek(intptr_t handle, int32_t distance, int origin) override;

  // A member handle (not a file) for a copy-file answer.
  intptr_t NewMemberHandle();

  std::map<std::string, Bytes> files;    // by full path
  std::map<intptr_t, std::string> open;  // reader handles
  std::map<intptr_t, Bytes> written;     // member handles
  intptr_t next_handle = 1;
  int64_t allocated = 0;
  int64_t peak_allocated = 0;
  uint32_t write_limit = 0xFFFFFFFFu;  // a write beyond this many bytes comes up short

 private:
  std::map<intptr_t, int64_t> position_;
  std::map<void*, uint32_t> blocks_;
};

Bytes ReadFileBytes(const std::string& path);

}  // namespace archive_test
