// In-memory files behind the cabinet reader's callbacks, for tests: cabinets
// are byte vectors by name, extracted members are captured, and every handle
// and allocation is tracked so a test can see leaks and peak memory.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "archive/fdi.h"

namespace archive_test {

using Bytes = std::vector<uint8_t>;

struct MemoryFiles {
  std::map<std::string, Bytes> files;    // by full path
  std::map<intptr_t, std::string> open;  // reader handles
  std::map<intptr_t, Bytes> written;     // member handles
  intptr_t next_handle = 1;
  int64_t allocated = 0;
  int64_t peak_allocated = 0;
  uint32_t write_limit = 0xFFFFFFFFu;  // a write beyond this many bytes comes up short
};

// The one instance the callbacks use; Reset() clears it.
MemoryFiles& Files();
void ResetFiles();

// A member handle (not a file) for a copy-file answer.
intptr_t NewMemberHandle();

archive::FdiContext* CreateMemoryReader(archive::FdiErrorRecord* error);

Bytes ReadFileBytes(const std::string& path);

}  // namespace archive_test
