// MSZIP block encoder: each data block is "CK" followed by a complete raw
// deflate stream, compressed with the previous 32 KB of the folder as its
// dictionary so that a reader carrying its window across blocks decodes it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace pack::cab {

class MsZipEncoder {
 public:
  explicit MsZipEncoder(int level = 9);
  ~MsZipEncoder();
  MsZipEncoder(const MsZipEncoder&) = delete;
  MsZipEncoder& operator=(const MsZipEncoder&) = delete;

  // Forget the history: the next block starts a new folder.
  void Reset();
  // Encodes one block of at most 32768 bytes into `out` (replacing its content).
  void EncodeBlock(const std::uint8_t* data, std::size_t size, std::string& out);

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace pack::cab
