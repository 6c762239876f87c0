// File and memory callbacks for the cabinet reader over the C standard
// library, for tools and tests. Handles are FILE pointers.
#pragma once

#include <cstdint>

namespace archive {

void* StdioAlloc(uint32_t size);
void StdioFree(void* memory);
// Opens for reading unless flags ask for writing (kStdioOpenWrite).
intptr_t StdioOpen(const char* name, int flags, int permission);
uint32_t StdioRead(intptr_t handle, void* buffer, uint32_t count);
uint32_t StdioWrite(intptr_t handle, const void* buffer, uint32_t count);
int StdioClose(intptr_t handle);
int32_t StdioSeek(intptr_t handle, int32_t distance, int origin);

// Write access, created or truncated, as the descriptor calls spell it.
constexpr int kStdioOpenWrite = 0x0001 | 0x0100 | 0x0200;

}  // namespace archive
