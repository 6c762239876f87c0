// A binary output file whose every write is checked: a full disk or a lost
// device becomes a PackError naming the file, never a silently short file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string_view>

namespace pack {

class OutFile {
 public:
  explicit OutFile(const std::filesystem::path& path);
  ~OutFile();  // closes without checking; call Close() to learn of failures
  OutFile(const OutFile&) = delete;
  OutFile& operator=(const OutFile&) = delete;

  void Write(const void* data, std::size_t size);
  void Write(std::string_view bytes) { Write(bytes.data(), bytes.size()); }
  std::uint64_t Size() const { return size_; }
  void Close();  // flushes and closes; throws when the data did not reach the file
  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
  std::FILE* file_ = nullptr;
  std::uint64_t size_ = 0;
};

// Copies the whole of `from` to the end of `to` in bounded pieces.
void AppendFile(const std::filesystem::path& from, OutFile& to);

// Copies a file through checked writes (std::filesystem::copy_file reports a
// full disk on some systems only by leaving a short file).
void CopyFileChecked(const std::filesystem::path& from, const std::filesystem::path& to);

}  // namespace pack
