/*
 * Implements the reader's memory and file callbacks over in-memory maps. Open and NewMemberHandle
 * draw from the single counter next_handle, so a reader handle in open never shares a number with
 * a member handle in written. Read and Seek serve only reader handles, and Write serves only
 * member handles. Alloc and Free keep the size of each block, so allocated and peak_allocated show
 * what is outstanding.
 */
#include "memory_files.h"

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>

namespace archive_test {

void* MemoryFiles::Alloc(uint32_t size) {
  void* p = std::malloc(size);
  if (p == nullptr) return nullptr;
  // Keeping the size per pointer lets Free subtract exactly what Alloc added.
  blocks_[p] = size;
  allocated += size;
  if (allocated > peak_allocated) peak_allocated = allocated;
  return p;
}

void MemoryFiles::Free(void* p) {
  auto it = blocks_.find(p);
  if (it == blocks_.end()) std::abort();  // freeing what was not allocated here
  allocated -= it->second;
  blocks_.erase(it);
  std::free(p);
}

intptr_t MemoryFiles::Open(const char* name, int, int) {
  if (files.count(name) == 0) return -1;
  intptr_t h = next_handle++;
  open[h] = name;
  position_[h] = 0;
  return h;
}

uint32_t MemoryFiles::Read(intptr_t h, void* buffer, uint32_t count) {
  auto it = open.find(h);
  if (it == open.end()) return archive::kFdiIoError;
  const Bytes& data = files[it->second];
  int64_t pos = position_[h];
  // A position at or past the end leaves nothing to read, so Read returns 0 rather than an error.
  uint64_t left = pos >= static_cast<int64_t>(data.size()) ? 0 : data.size() - pos;
  uint32_t n = static_cast<uint32_t>(std::min<uint64_t>(count, left));
  if (n) std::memcpy(buffer, data.data() + pos, n);
  position_[h] = pos + n;
  return n;
}

uint32_t MemoryFiles::Write(intptr_t h, const void* buffer, uint32_t count) {
  auto it = written.find(h);
  if (it == written.end()) return archive::kFdiIoError;
  // write_limit caps each member's total. For example, with a limit of 10 and 8 bytes held, a
  // 5-byte write keeps 2 bytes and returns 2.
  uint32_t room =
      write_limit > it->second.size() ? static_cast<uint32_t>(write_limit - it->second.size()) : 0;
  uint32_t n = std::min(count, room);
  const uint8_t* p = static_cast<const uint8_t*>(buffer);
  it->second.insert(it->second.end(), p, p + n);
  return n;
}

int MemoryFiles::Close(intptr_t h) {
  if (open.erase(h) == 1) return 0;
  return written.count(h) ? 0 : -1;  // member buffers stay for the test to read
}

int32_t MemoryFiles::Seek(intptr_t h, int32_t distance, int origin) {
  auto it = open.find(h);
  if (it == open.end()) return -1;
  int64_t base = origin == archive::kFdiSeekSet       ? 0
                 : origin == archive::kFdiSeekCurrent ? position_[h]
                                                      : files[it->second].size();
  int64_t target = base + distance;
  // Positions beyond the end are accepted, and later reads there return 0.
  if (target < 0) return -1;
  position_[h] = target;
  return static_cast<int32_t>(target);
}

intptr_t MemoryFiles::NewMemberHandle() {
  intptr_t h = next_handle++;
  written[h] = {};
  return h;
}

Bytes ReadFileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace archive_test
