// libFuzzer target for the cabinet reader: the input is a cabinet held in
// memory; every member is decoded and discarded, and a request for another
// cabinet of the set opens the same bytes again.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "archive/fdi.h"

namespace {

constexpr int kMaxHandles = 8;
constexpr intptr_t kSink = 100;

// The reader's I/O over one input. Any call on a handle the reader does not
// own is a bug in the reader, so it aborts.
class InputFiles final : public archive::FdiSystem {
 public:
  InputFiles(const uint8_t* data, size_t size) : data_(data), size_(size) {}

  void* Alloc(uint32_t size) override { return std::malloc(size); }
  void Free(void* memory) override { std::free(memory); }

  intptr_t Open(const char*, int, int) override {
    for (int i = 0; i < kMaxHandles; ++i) {
      if (!open_[i]) {
        open_[i] = true;
        position_[i] = 0;
        return i + 1;
      }
    }
    return -1;
  }
  uint32_t Read(intptr_t h, void* buffer, uint32_t count) override {
    if (!Valid(h)) abort();
    int64_t& pos = position_[h - 1];
    size_t left = pos >= static_cast<int64_t>(size_) ? 0 : size_ - static_cast<size_t>(pos);
    size_t n = count < left ? count : left;
    if (n) std::memcpy(buffer, data_ + pos, n);
    pos += static_cast<int64_t>(n);
    return static_cast<uint32_t>(n);
  }
  uint32_t Write(intptr_t h, const void*, uint32_t count) override {
    if (h != kSink) abort();
    return count;
  }
  int Close(intptr_t h) override {
    if (h == kSink) return 0;
    if (!Valid(h)) abort();
    open_[h - 1] = false;
    return 0;
  }
  int32_t Seek(intptr_t h, int32_t distance, int origin) override {
    if (!Valid(h)) abort();
    int64_t base = origin == archive::kFdiSeekSet       ? 0
                   : origin == archive::kFdiSeekCurrent ? position_[h - 1]
                                                        : static_cast<int64_t>(size_);
    int64_t target = base + distance;
    if (target < 0 || target > 0x7FFFFFFF) return -1;
    position_[h - 1] = target;
    return static_cast<int32_t>(target);
  }

  bool AnyOpen() const {
    for (bool open : open_) {
      if (open) return true;
    }
    return false;
  }

 private:
  bool Valid(intptr_t h) const { return h >= 1 && h <= kMaxHandles && open_[h - 1]; }

  const uint8_t* data_;
  size_t size_;
  int64_t position_[kMaxHandles] = {};
  bool open_[kMaxHandles] = {};
};

struct CopyState {
  int switches = 0;
};

intptr_t Notify(archive::FdiNotificationType type, archive::FdiNotification* n) {
  auto* state = static_cast<CopyState*>(n->pv);
  switch (type) {
    case archive::kFdintCopyFile:
      return kSink;
    case archive::kFdintCloseFileInfo:
      return 1;
    case archive::kFdintNextCabinet:
      return n->fdie != 0 || ++state->switches > 8 ? -1 : 0;
    default:
      return 0;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  InputFiles files(data, size);
  archive::FdiErrorRecord error;
  archive::FdiContext* fdi = archive::FDICreate(files, archive::kFdiCpu80386, &error);
  if (fdi == nullptr) abort();
  intptr_t h = files.Open("fuzz.cab", 0, 0);
  archive::FdiCabinetInfo info;
  archive::FDIIsCabinet(fdi, h, &info);
  files.Close(h);
  CopyState state;
  archive::FDICopy(fdi, "fuzz.cab", "", 0, Notify, nullptr, &state);
  archive::FDIDestroy(fdi);
  if (files.AnyOpen()) abort();  // every handle the reader opened is closed again
  return 0;
}
