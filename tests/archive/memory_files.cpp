#include "memory_files.h"

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>

namespace archive_test {
namespace {

MemoryFiles g_files;
std::map<intptr_t, int64_t> g_position;
std::map<void*, uint32_t> g_blocks;

void* Alloc(uint32_t size) {
  void* p = std::malloc(size);
  if (p == nullptr) return nullptr;
  g_blocks[p] = size;
  g_files.allocated += size;
  if (g_files.allocated > g_files.peak_allocated) g_files.peak_allocated = g_files.allocated;
  return p;
}
void Free(void* p) {
  auto it = g_blocks.find(p);
  if (it == g_blocks.end()) std::abort();  // freeing what was not allocated
  g_files.allocated -= it->second;
  g_blocks.erase(it);
  std::free(p);
}
intptr_t Open(const char* name, int, int) {
  if (g_files.files.count(name) == 0) return -1;
  intptr_t h = g_files.next_handle++;
  g_files.open[h] = name;
  g_position[h] = 0;
  return h;
}
uint32_t Read(intptr_t h, void* buffer, uint32_t count) {
  auto it = g_files.open.find(h);
  if (it == g_files.open.end()) return 0xFFFFFFFFu;
  const Bytes& data = g_files.files[it->second];
  int64_t pos = g_position[h];
  uint64_t left = pos >= static_cast<int64_t>(data.size()) ? 0 : data.size() - pos;
  uint32_t n = static_cast<uint32_t>(std::min<uint64_t>(count, left));
  if (n) std::memcpy(buffer, data.data() + pos, n);
  g_position[h] = pos + n;
  return n;
}
uint32_t Write(intptr_t h, const void* buffer, uint32_t count) {
  auto it = g_files.written.find(h);
  if (it == g_files.written.end()) return 0xFFFFFFFFu;
  uint32_t room = g_files.write_limit > it->second.size()
                      ? static_cast<uint32_t>(g_files.write_limit - it->second.size())
                      : 0;
  uint32_t n = std::min(count, room);
  const uint8_t* p = static_cast<const uint8_t*>(buffer);
  it->second.insert(it->second.end(), p, p + n);
  return n;
}
int Close(intptr_t h) {
  if (g_files.open.erase(h) == 1) return 0;
  return g_files.written.count(h) ? 0 : -1;  // member buffers stay for the test to read
}
int32_t Seek(intptr_t h, int32_t distance, int origin) {
  auto it = g_files.open.find(h);
  if (it == g_files.open.end()) return -1;
  int64_t base = origin == 0 ? 0 : origin == 1 ? g_position[h] : g_files.files[it->second].size();
  int64_t target = base + distance;
  if (target < 0) return -1;
  g_position[h] = target;
  return static_cast<int32_t>(target);
}

}  // namespace

MemoryFiles& Files() {
  return g_files;
}

void ResetFiles() {
  g_files = MemoryFiles{};
  g_position.clear();
}

intptr_t NewMemberHandle() {
  intptr_t h = g_files.next_handle++;
  g_files.written[h] = {};
  return h;
}

archive::FdiContext* CreateMemoryReader(archive::FdiErrorRecord* error) {
  return archive::FDICreate(Alloc, Free, Open, Read, Write, Close, Seek, archive::kFdiCpu80386,
                            error);
}

Bytes ReadFileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace archive_test
