/*
 * Wraps a stdio file so that every write, flush and close failure becomes a PackError naming the
 * path, and builds whole-file copies on top of it. AppendFile streams one file onto an open
 * OutFile in 64 KiB pieces; CopyFileChecked creates the target, appends, and closes with checking.
 */
#include "out_file.h"

#include <cerrno>
#include <cstring>
#include <vector>

#include "pack_error.h"

namespace pack {

namespace {

std::string Describe(const std::filesystem::path& path) {
  return "'" + path.string() + "'";
}

std::string SystemReason() {
  return errno != 0 ? std::strerror(errno) : "unknown error";
}

}  // namespace

OutFile::OutFile(const std::filesystem::path& path) : path_(path) {
  // errno is cleared before each stdio call, so SystemReason reports only what that call set, or
  // 'unknown error'.
  errno = 0;
  file_ = std::fopen(path.string().c_str(), "wb");
  if (file_ == nullptr) throw PackError("cannot create " + Describe(path) + ": " + SystemReason());
}

OutFile::~OutFile() {
  if (file_ != nullptr) std::fclose(file_);
}

void OutFile::Write(const void* data, std::size_t size) {
  if (size == 0) return;
  if (file_ == nullptr) throw PackError("write to closed file " + Describe(path_));
  errno = 0;
  if (std::fwrite(data, 1, size, file_) != size)
    throw PackError("cannot write " + Describe(path_) + ": " + SystemReason());
  size_ += size;
}

void OutFile::Close() {
  if (file_ == nullptr) return;
  errno = 0;
  const bool flushed = std::fflush(file_) == 0 && std::ferror(file_) == 0;
  // The flush's reason is taken before fclose can overwrite errno; file_ is cleared before any
  // throw, so neither the destructor nor a second Close touches the handle again.
  const std::string reason = SystemReason();
  const bool closed = std::fclose(file_) == 0;
  file_ = nullptr;
  if (!flushed || !closed)
    throw PackError("cannot write " + Describe(path_) + ": " + (flushed ? SystemReason() : reason));
}

void AppendFile(const std::filesystem::path& from, OutFile& to) {
  errno = 0;
  std::FILE* in = std::fopen(from.string().c_str(), "rb");
  if (in == nullptr) throw PackError("cannot read " + Describe(from) + ": " + SystemReason());
  std::vector<char> buffer(1 << 16);
  try {
    for (;;) {
      const std::size_t got = std::fread(buffer.data(), 1, buffer.size(), in);
      if (got > 0) to.Write(buffer.data(), got);
      // A short read means end of file or an error; ferror tells the two apart.
      if (got < buffer.size()) {
        if (std::ferror(in))
          throw PackError("cannot read " + Describe(from) + ": " + SystemReason());
        break;
      }
    }
  } catch (...) {
    std::fclose(in);
    throw;
  }
  std::fclose(in);
}

void CopyFileChecked(const std::filesystem::path& from, const std::filesystem::path& to) {
  OutFile out(to);
  AppendFile(from, out);
  out.Close();
}

}  // namespace pack
