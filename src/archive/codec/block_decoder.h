// The decompressor of one folder's data blocks. A folder is one stream: the
// decoder keeps its history from block to block until Reset().
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

namespace archive::codec {

// Memory for the large decoding state (windows), from the reader's caller.
class Allocator {
 public:
  virtual ~Allocator() = default;
  virtual void* Allocate(uint32_t size) = 0;  // nullptr when there is none
  virtual void Release(void* memory) = 0;
};

class BlockDecoder {
 public:
  virtual ~BlockDecoder() = default;

  // Back to the start of a folder.
  virtual void Reset() = 0;

  // Decodes one data block whose output is exactly out_size bytes (at most
  // 32768). False when the data is malformed or does not produce exactly
  // out_size bytes. Never reads outside in[0, in_size).
  virtual bool Decode(const uint8_t* in, size_t in_size, uint8_t* out, size_t out_size) = 0;
};

enum class DecoderStatus { kOk, kUnknownMethod, kBadParameter, kNoMemory };

// Creates the decoder for a folder's compression type field.
// The decoder keeps using the allocator until it is destroyed.
std::unique_ptr<BlockDecoder> CreateBlockDecoder(uint16_t compression, Allocator& allocator,
                                                 DecoderStatus& status);

// A window buffer owned through the reader's allocator.
class Window {
 public:
  Window() = default;
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;
  ~Window() {
    if (data_ != nullptr) allocator_->Release(data_);
  }
  bool Allocate(Allocator& allocator, uint32_t size) {
    allocator_ = &allocator;
    data_ = static_cast<uint8_t*>(allocator.Allocate(size));
    size_ = data_ != nullptr ? size : 0;
    return data_ != nullptr;
  }
  uint8_t* data() { return data_; }
  uint32_t size() const { return size_; }

 private:
  Allocator* allocator_ = nullptr;
  uint8_t* data_ = nullptr;
  uint32_t size_ = 0;
};

}  // namespace archive::codec
