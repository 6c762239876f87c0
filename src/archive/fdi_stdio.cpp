/*
 * Implements the reader's seven memory and file callbacks over C stdio; each handle is a FILE
 * pointer cast to intptr_t, and failures map to -1 or 0xFFFFFFFF.
 */
#include "archive/fdi_stdio.h"

#include <cstdio>
#include <cstdlib>

namespace archive {

void* StdioAlloc(uint32_t size) {
  return std::malloc(size);
}
void StdioFree(void* memory) {
  std::free(memory);
}

intptr_t StdioOpen(const char* name, int flags, int /*permission*/) {
  // Any of the low two access bits selects "wb", which creates or truncates; the permission
  // argument is ignored.
  std::FILE* file = std::fopen(name, (flags & 0x0003) != 0 ? "wb" : "rb");
  return file != nullptr ? reinterpret_cast<intptr_t>(file) : -1;
}

uint32_t StdioRead(intptr_t handle, void* buffer, uint32_t count) {
  std::FILE* file = reinterpret_cast<std::FILE*>(handle);
  size_t got = std::fread(buffer, 1, count, file);
  // A short read counts as failure only when ferror is set, so end of file returns the bytes read.
  return got < count && std::ferror(file) ? 0xFFFFFFFFu : static_cast<uint32_t>(got);
}

uint32_t StdioWrite(intptr_t handle, const void* buffer, uint32_t count) {
  return static_cast<uint32_t>(std::fwrite(buffer, 1, count, reinterpret_cast<std::FILE*>(handle)));
}

int StdioClose(intptr_t handle) {
  return std::fclose(reinterpret_cast<std::FILE*>(handle)) == 0 ? 0 : -1;
}

int32_t StdioSeek(intptr_t handle, int32_t distance, int origin) {
  std::FILE* file = reinterpret_cast<std::FILE*>(handle);
  // Origins other than 1 and 2 seek from the start.
  int whence = origin == 1 ? SEEK_CUR : origin == 2 ? SEEK_END : SEEK_SET;
  if (std::fseek(file, distance, whence) != 0) return -1;
  long position = std::ftell(file);
  // ftell failure or a position past the int32 range both give -1.
  return position < 0 || position > 0x7FFFFFFF ? -1 : static_cast<int32_t>(position);
}

}  // namespace archive
