// The cabinet reader, shaped like the documented FDI interface: the caller
// supplies memory and file I/O (an FdiSystem, or the seven plain callbacks),
// and receives each member through a notification callback. The reader
// performs no I/O of its own.
#pragma once

#include <cstdint>

#include "archive/fdi_callbacks.h"
#include "archive/fdi_system.h"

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

constexpr int kFdiCpu80386 = 1;

using FdiNotify = intptr_t (*)(FdiNotificationType type, FdiNotification* notification);
using FdiDecrypt = int (*)(void* parameters);

struct FdiContext;

// The reader does all its I/O through `system`, which must outlive it.
FdiContext* FDICreate(FdiSystem& system, int cpuType, FdiErrorRecord* error);
// The documented shape: the seven functions, adapted by FdiCallbacks.
FdiContext* FDICreate(FdiAlloc alloc, FdiFree free, FdiOpen open, FdiRead read, FdiWrite write,
                      FdiClose close, FdiSeek seek, int cpuType, FdiErrorRecord* error);

bool FDIIsCabinet(FdiContext* fdi, intptr_t handle, FdiCabinetInfo* info);

// Walks the named cabinet (cabinet_path + cabinet_name) and hands out its
// members; follows the set when data continues in the next cabinet.
bool FDICopy(FdiContext* fdi, const char* cabinet_name, const char* cabinet_path, int flags,
             FdiNotify notify, FdiDecrypt decrypt, void* context);

bool FDIDestroy(FdiContext* fdi);

}  // namespace archive
