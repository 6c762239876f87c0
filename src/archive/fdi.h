// The cabinet reader, shaped like the documented FDI interface: the caller
// supplies memory and file callbacks, and receives each member through a
// notification callback. The reader performs no I/O of its own.
#pragma once

#include <cstdint>

namespace archive {

enum FdiErrorCode : int {
  kFdiErrorNone = 0,
  kFdiErrorCabinetNotFound = 1,
  kFdiErrorNotACabinet = 2,
  kFdiErrorUnknownCabinetVersion = 3,
  kFdiErrorCorruptCabinet = 4,
  kFdiErrorAllocFail = 5,
  kFdiErrorBadCompressionType = 6,
  kFdiErrorDecompressorFailure = 7,
  kFdiErrorTargetFile = 8,
  kFdiErrorReserveMismatch = 9,
  kFdiErrorWrongCabinet = 10,
  kFdiErrorUserAbort = 11,
};

// Short English meaning of an error code.
const char* FdiErrorText(int code);

struct FdiErrorRecord {
  int code = 0;
  int detail = 0;  // the version found, for kFdiErrorUnknownCabinetVersion
  bool error = false;
};

struct FdiCabinetInfo {
  int32_t cbCabinet = 0;
  uint16_t cFolders = 0;
  uint16_t cFiles = 0;
  uint16_t setID = 0;
  uint16_t iCabinet = 0;
  bool fReserve = false;
  bool hasprev = false;
  bool hasnext = false;
};

enum FdiNotificationType : int {
  kFdintCabinetInfo = 0,
  kFdintPartialFile = 1,
  kFdintCopyFile = 2,
  kFdintCloseFileInfo = 3,
  kFdintNextCabinet = 4,
  kFdintEnumerate = 5,
};

struct FdiNotification {
  int32_t cb = 0;
  char* psz1 = nullptr;
  char* psz2 = nullptr;
  char* psz3 = nullptr;  // for kFdintNextCabinet: a 256-byte buffer the caller may rewrite
  void* pv = nullptr;
  intptr_t hf = 0;
  uint16_t date = 0;
  uint16_t time = 0;
  uint16_t attribs = 0;
  uint16_t setID = 0;
  uint16_t iCabinet = 0;
  uint16_t iFolder = 0;
  int fdie = 0;
};

// Open flags and seek origins as the descriptor-based file calls use them.
constexpr int kFdiOpenReadOnly = 0x0000;
constexpr int kFdiOpenBinary = 0x8000;
constexpr int kFdiSeekSet = 0;
constexpr int kFdiSeekCurrent = 1;
constexpr int kFdiSeekEnd = 2;
constexpr uint32_t kFdiIoError = 0xFFFFFFFFu;  // read/write failure result

constexpr int kFdiCpu80386 = 1;

using FdiAlloc = void* (*)(uint32_t size);
using FdiFree = void (*)(void* memory);
using FdiOpen = intptr_t (*)(const char* name, int flags, int permission);  // -1 on failure
using FdiRead = uint32_t (*)(intptr_t handle, void* buffer, uint32_t count);
using FdiWrite = uint32_t (*)(intptr_t handle, const void* buffer, uint32_t count);
using FdiClose = int (*)(intptr_t handle);                                   // 0 on success
using FdiSeek = int32_t (*)(intptr_t handle, int32_t distance, int origin);  // -1 on failure
using FdiNotify = intptr_t (*)(FdiNotificationType type, FdiNotification* notification);
using FdiDecrypt = int (*)(void* parameters);

struct FdiContext;

FdiContext* FDICreate(FdiAlloc alloc, FdiFree free, FdiOpen open, FdiRead read, FdiWrite write,
                      FdiClose close, FdiSeek seek, int cpu_type, FdiErrorRecord* error);

bool FDIIsCabinet(FdiContext* fdi, intptr_t handle, FdiCabinetInfo* info);

// Walks the named cabinet (cabinet_path + cabinet_name) and hands out its
// members; follows the set when data continues in the next cabinet.
bool FDICopy(FdiContext* fdi, const char* cabinet_name, const char* cabinet_path, int flags,
             FdiNotify notify, FdiDecrypt decrypt, void* context);

bool FDIDestroy(FdiContext* fdi);

}  // namespace archive
