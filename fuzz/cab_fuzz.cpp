// libFuzzer target for the cabinet reader: the input is a cabinet held in
// memory; every member is decoded and discarded, and a request for another
// cabinet of the set opens the same bytes again.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "archive/fdi.h"

namespace {

const uint8_t* g_data = nullptr;
size_t g_size = 0;
constexpr int kMaxHandles = 8;
int64_t g_position[kMaxHandles];
bool g_open[kMaxHandles];
constexpr intptr_t kSink = 100;

void* Alloc(uint32_t size) {
  return std::malloc(size);
}
void Free(void* memory) {
  std::free(memory);
}

intptr_t Open(const char*, int, int) {
  for (int i = 0; i < kMaxHandles; ++i) {
    if (!g_open[i]) {
      g_open[i] = true;
      g_position[i] = 0;
      return i + 1;
    }
  }
  return -1;
}
bool Valid(intptr_t h) {
  return h >= 1 && h <= kMaxHandles && g_open[h - 1];
}
uint32_t Read(intptr_t h, void* buffer, uint32_t count) {
  if (!Valid(h)) abort();  // the reader must only use its own handles
  int64_t& pos = g_position[h - 1];
  size_t left = pos >= static_cast<int64_t>(g_size) ? 0 : g_size - static_cast<size_t>(pos);
  size_t n = count < left ? count : left;
  if (n) std::memcpy(buffer, g_data + pos, n);
  pos += static_cast<int64_t>(n);
  return static_cast<uint32_t>(n);
}
uint32_t Write(intptr_t h, const void*, uint32_t count) {
  if (h != kSink) abort();
  return count;
}
int Close(intptr_t h) {
  if (h == kSink) return 0;
  if (!Valid(h)) abort();
  g_open[h - 1] = false;
  return 0;
}
int32_t Seek(intptr_t h, int32_t distance, int origin) {
  if (!Valid(h)) abort();
  int64_t base = origin == 0 ? 0 : origin == 1 ? g_position[h - 1] : static_cast<int64_t>(g_size);
  int64_t target = base + distance;
  if (target < 0 || target > 0x7FFFFFFF) return -1;
  g_position[h - 1] = target;
  return static_cast<int32_t>(target);
}

int g_switches = 0;
intptr_t Notify(archive::FdiNotificationType type, archive::FdiNotification* n) {
  switch (type) {
    case archive::kFdintCopyFile:
      return kSink;
    case archive::kFdintCloseFileInfo:
      return 1;
    case archive::kFdintNextCabinet:
      return n->fdie != 0 || ++g_switches > 8 ? -1 : 0;
    default:
      return 0;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  g_data = data;
  g_size = size;
  g_switches = 0;
  std::memset(g_open, 0, sizeof(g_open));
  archive::FdiErrorRecord error;
  archive::FdiContext* fdi = archive::FDICreate(Alloc, Free, Open, Read, Write, Close, Seek,
                                                archive::kFdiCpu80386, &error);
  if (fdi == nullptr) abort();
  intptr_t h = Open("fuzz.cab", 0, 0);
  archive::FdiCabinetInfo info;
  archive::FDIIsCabinet(fdi, h, &info);
  Close(h);
  archive::FDICopy(fdi, "fuzz.cab", "", 0, Notify, nullptr, nullptr);
  archive::FDIDestroy(fdi);
  for (bool open : g_open) {
    if (open) abort();  // every handle the reader opened is closed again
  }
  return 0;
}
