#include "archive/fdi.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>

#include "archive/cab_format.h"
#include "archive/codec/block_decoder.h"

namespace archive {
namespace {

// Largest compressed block, whole or joined from two cabinets: a 32 KB frame
// plus the worst-case growth the compression methods allow.
constexpr uint32_t kCompressedBufferSize = 32768 + 6144;
constexpr uint16_t kNoFolder = 0xFFFF;

}  // namespace

struct FdiContext {
  FdiAlloc alloc = nullptr;
  FdiFree free = nullptr;
  FdiOpen open = nullptr;
  FdiRead read = nullptr;
  FdiWrite write = nullptr;
  FdiClose close = nullptr;
  FdiSeek seek = nullptr;
  int cpu_type = 0;
  FdiErrorRecord* erf = nullptr;

  // Per copy.
  FdiNotify notify = nullptr;
  void* pv = nullptr;

  // The open cabinet: one handle for the header and file entries, one for
  // the folders and data blocks.
  intptr_t header_handle = -1;
  intptr_t data_handle = -1;
  uint32_t header_position = 0;
  // Read-ahead over the header handle, so that entries cost no seek each.
  uint8_t header_buffer[4096] = {};
  uint32_t header_buffer_start = 0;
  uint32_t header_buffer_length = 0;
  uint32_t data_position = 0xFFFFFFFFu;  // of the data handle; unknown after a failure
  CabHeader header;
  CabReserveSizes reserve;
  bool set_reserve_known = false;
  CabReserveSizes set_reserve;
  uint32_t folder_table_offset = 0;
  char cabinet_path[kCabMaxName] = {};
  char cabinet_name[kCabMaxName] = {};
  char prev_cabinet[kCabMaxName] = {};
  char prev_disk[kCabMaxName] = {};
  char next_cabinet[kCabMaxName] = {};
  char next_disk[kCabMaxName] = {};

  // The folder being decoded.
  uint16_t folder_index = kNoFolder;
  bool folder_continued = false;  // began in an earlier cabinet: cannot rewind
  CabFolder folder;
  uint32_t next_block_offset = 0;
  uint32_t blocks_left = 0;
  uint64_t buffer_start = 0;  // folder offset of the decoded block
  uint32_t buffer_length = 0;

  uint8_t* compressed = nullptr;
  uint8_t* uncompressed = nullptr;
  uint8_t block_reserve[255] = {};
  uint16_t decoder_type = kCabMethodNone;
  std::unique_ptr<codec::BlockDecoder> decoder;

  // The walk over the file entries.
  uint32_t entries_remaining = 0;
  uint32_t entry_index = 0;
  bool first_cabinet = true;
  uint32_t continued_to_skip = 0;       // entries handled in the previous cabinet
  uint32_t continued_handled = 0;       // entries of this cabinet that go on in the next
  bool first_folder_continues = false;  // folder 0 began in the previous cabinet

  bool Fail(int code, int detail = 0) {
    erf->code = code;
    erf->detail = detail;
    erf->error = true;
    return false;
  }
  bool ReadExact(intptr_t handle, void* buffer, uint32_t count) {
    return read(handle, buffer, count) == count;
  }
  bool SeekTo(intptr_t handle, uint32_t offset) {
    if (offset > 0x7FFFFFFFu) return false;
    return seek(handle, static_cast<int32_t>(offset), kFdiSeekSet) == static_cast<int32_t>(offset);
  }
  void CloseCabinet() {
    if (header_handle != -1) close(header_handle);
    if (data_handle != -1) close(data_handle);
    header_handle = data_handle = -1;
    header_buffer_length = 0;
    data_position = 0xFFFFFFFFu;
  }
  // Reads header bytes at header_position and moves past them; returns the
  // count available (less at the end of the file), or kFdiIoError.
  uint32_t ReadHeader(void* out, uint32_t count) {
    uint32_t offset = header_position;
    if (offset > 0x7FFFFFFF || count > sizeof(header_buffer)) return kFdiIoError;
    if (offset < header_buffer_start ||
        offset + count > header_buffer_start + header_buffer_length) {
      if (!SeekTo(header_handle, offset)) return kFdiIoError;
      uint32_t got = read(header_handle, header_buffer, sizeof(header_buffer));
      if (got == kFdiIoError || got > sizeof(header_buffer)) {
        header_buffer_length = 0;
        return kFdiIoError;
      }
      header_buffer_start = offset;
      header_buffer_length = got;
    }
    uint32_t at = offset - header_buffer_start;
    uint32_t n = std::min(count, header_buffer_length - at);
    std::memcpy(out, header_buffer + at, n);
    header_position += n;
    return n;
  }
  bool ReadHeaderExact(void* out, uint32_t count) { return ReadHeader(out, count) == count; }
  bool ReadData(void* out, uint32_t count) {
    uint32_t got = read(data_handle, out, count);
    if (got != count) {
      data_position = 0xFFFFFFFFu;
      return false;
    }
    data_position += count;
    return true;
  }
  bool SeekData(uint32_t offset) {
    if (data_position == offset) return true;
    if (!SeekTo(data_handle, offset)) {
      data_position = 0xFFFFFFFFu;
      return false;
    }
    data_position = offset;
    return true;
  }
  bool Notify(FdiNotificationType type, FdiNotification& n, intptr_t& result) {
    n.pv = pv;
    result = notify(type, &n);
    if (result == -1) return Fail(kFdiErrorUserAbort);
    return true;
  }

  bool ReadName(char (&out)[kCabMaxName]);
  bool OpenCabinet(bool expect, uint16_t set_id, uint16_t index);
  bool SwitchCabinet();
  bool SelectDecoder(uint16_t compression);
  bool StartFolder(uint16_t index, bool continuing = false);
  bool ReadBlockPart(uint32_t& filled, CabBlockHeader& block);
  bool NextBlock();
  bool WriteFile(uint64_t offset, uint32_t size, intptr_t target);
  bool CopyEntry(const CabFileEntry& entry, const char* name);
  bool Walk();
};

const char* FdiErrorText(int code) {
  switch (code) {
    case kFdiErrorNone:
      return "no error";
    case kFdiErrorCabinetNotFound:
      return "cabinet not found";
    case kFdiErrorNotACabinet:
      return "not a cabinet";
    case kFdiErrorUnknownCabinetVersion:
      return "unknown cabinet version";
    case kFdiErrorCorruptCabinet:
      return "corrupt cabinet";
    case kFdiErrorAllocFail:
      return "out of memory";
    case kFdiErrorBadCompressionType:
      return "unknown compression type";
    case kFdiErrorDecompressorFailure:
      return "decompressor failure";
    case kFdiErrorTargetFile:
      return "target file could not be written";
    case kFdiErrorReserveMismatch:
      return "reserve sizes differ within the cabinet set";
    case kFdiErrorWrongCabinet:
      return "wrong cabinet (set ID or index)";
    case kFdiErrorUserAbort:
      return "user abort";
    default:
      return "unknown error";
  }
}

// A zero-terminated name of at most 256 bytes at the header position.
bool FdiContext::ReadName(char (&out)[kCabMaxName]) {
  char buffer[kCabMaxName];
  uint32_t start = header_position;
  uint32_t got = ReadHeader(buffer, kCabMaxName);
  if (got == kFdiIoError) return false;
  const void* end = std::memchr(buffer, 0, got);
  if (end == nullptr) return false;
  uint32_t length = static_cast<uint32_t>(static_cast<const char*>(end) - buffer);
  std::memcpy(out, buffer, length + 1);
  header_position = start + length + 1;
  return true;
}

bool FdiContext::OpenCabinet(bool expect, uint16_t set_id, uint16_t index) {
  CloseCabinet();
  char path[2 * kCabMaxName];
  std::snprintf(path, sizeof(path), "%s%s", cabinet_path, cabinet_name);
  header_handle = open(path, kFdiOpenBinary | kFdiOpenReadOnly, 0);
  data_handle = header_handle == -1 ? -1 : open(path, kFdiOpenBinary | kFdiOpenReadOnly, 0);
  if (header_handle == -1 || data_handle == -1) {
    CloseCabinet();
    return Fail(kFdiErrorCabinetNotFound);
  }
  uint8_t raw[kCabHeaderSize];
  header_position = 0;
  if (!ReadHeaderExact(raw, kCabHeaderSize)) return Fail(kFdiErrorNotACabinet);
  header = ParseCabHeader(raw);
  if (header.signature != kCabSignature) return Fail(kFdiErrorNotACabinet);
  if (header.version != kCabVersion) return Fail(kFdiErrorUnknownCabinetVersion, header.version);
  if (expect && (header.set_id != set_id || header.cabinet_index != index)) {
    return Fail(kFdiErrorWrongCabinet);
  }
  reserve = CabReserveSizes{};
  if (header.flags & kCabHasReserve) {
    uint8_t sizes[kCabReserveSizesSize];
    if (!ReadHeaderExact(sizes, kCabReserveSizesSize)) return Fail(kFdiErrorCorruptCabinet);
    reserve = ParseCabReserveSizes(sizes);
    if (reserve.header > kCabMaxHeaderReserve) return Fail(kFdiErrorCorruptCabinet);
    header_position += reserve.header;
  }
  // Every cabinet of a set must describe its folders and blocks alike.
  if (!set_reserve_known) {
    set_reserve = reserve;
    set_reserve_known = true;
  } else if (set_reserve.folder != reserve.folder || set_reserve.block != reserve.block) {
    return Fail(kFdiErrorReserveMismatch);
  }
  prev_cabinet[0] = prev_disk[0] = next_cabinet[0] = next_disk[0] = 0;
  if (header.flags & kCabHasPrevious) {
    if (!ReadName(prev_cabinet) || !ReadName(prev_disk)) return Fail(kFdiErrorCorruptCabinet);
  }
  if (header.flags & kCabHasNext) {
    if (!ReadName(next_cabinet) || !ReadName(next_disk)) return Fail(kFdiErrorCorruptCabinet);
  }
  folder_table_offset = header_position;
  if (header.folder_count == 0 || header.file_count == 0) return Fail(kFdiErrorCorruptCabinet);
  header_position = header.first_file_offset;
  entries_remaining = header.file_count;
  entry_index = 0;
  first_folder_continues = false;
  folder_index = kNoFolder;

  FdiNotification n;
  n.psz1 = next_cabinet;
  n.psz2 = next_disk;
  n.psz3 = cabinet_path;
  n.setID = header.set_id;
  n.iCabinet = header.cabinet_index;
  intptr_t answer;
  return Notify(kFdintCabinetInfo, n, answer);
}

bool FdiContext::SwitchCabinet() {
  if (!(header.flags & kCabHasNext) || folder_index + 1u != header.folder_count) {
    return Fail(kFdiErrorCorruptCabinet);  // data runs out with nowhere to go on
  }
  const uint16_t set_id = header.set_id;
  const uint16_t index = static_cast<uint16_t>(header.cabinet_index + 1);
  const uint16_t compression = folder.compression;
  char wanted_cabinet[kCabMaxName];
  char wanted_disk[kCabMaxName];
  std::memcpy(wanted_cabinet, next_cabinet, kCabMaxName);
  std::memcpy(wanted_disk, next_disk, kCabMaxName);
  // Entries of this cabinet that go on in the next one appear there again.
  const uint32_t skip = continued_handled + continued_to_skip;
  CloseCabinet();
  int last_error = 0;
  for (;;) {
    FdiNotification n;
    n.psz1 = wanted_cabinet;
    n.psz2 = wanted_disk;
    n.psz3 = cabinet_path;
    n.setID = set_id;
    n.iCabinet = index;
    n.fdie = last_error;
    intptr_t answer;
    if (!Notify(kFdintNextCabinet, n, answer)) return false;
    cabinet_path[kCabMaxName - 1] = 0;  // the caller may have rewritten it
    std::memcpy(cabinet_name, wanted_cabinet, kCabMaxName);
    *erf = FdiErrorRecord{};
    if (OpenCabinet(true, set_id, index)) break;
    if (erf->code == kFdiErrorUserAbort) return false;
    last_error = erf->code;
    CloseCabinet();
  }
  *erf = FdiErrorRecord{};
  first_cabinet = false;
  continued_to_skip = skip;
  continued_handled = 0;
  if (!StartFolder(0, true)) return false;
  if (folder.compression != compression) return Fail(kFdiErrorCorruptCabinet);
  return true;
}

bool FdiContext::SelectDecoder(uint16_t compression) {
  if (decoder && decoder_type == compression) return true;
  decoder.reset();
  decoder_type = kCabMethodNone;
  codec::DecoderStatus status;
  decoder = codec::CreateBlockDecoder(compression, codec::Allocator{alloc, free}, status);
  switch (status) {
    case codec::DecoderStatus::kOk:
      break;
    case codec::DecoderStatus::kUnknownMethod:
      return Fail(kFdiErrorBadCompressionType);
    case codec::DecoderStatus::kBadParameter:
      return Fail(kFdiErrorDecompressorFailure);
    case codec::DecoderStatus::kNoMemory:
      return Fail(kFdiErrorAllocFail);
  }
  decoder_type = compression;
  return true;
}

// Positions the data stream at the start of a folder of the open cabinet;
// `continuing` keeps the decoder state of the same folder's part in the
// previous cabinet.
bool FdiContext::StartFolder(uint16_t index, bool continuing) {
  if (index >= header.folder_count) return Fail(kFdiErrorCorruptCabinet);
  uint64_t offset =
      folder_table_offset + static_cast<uint64_t>(index) * (kCabFolderSize + reserve.folder);
  uint8_t raw[kCabFolderSize];
  if (offset > 0x7FFFFFFF || !SeekData(static_cast<uint32_t>(offset)) ||
      !ReadData(raw, kCabFolderSize)) {
    return Fail(kFdiErrorCorruptCabinet);
  }
  folder = ParseCabFolder(raw);
  folder_index = index;
  next_block_offset = folder.first_block_offset;
  blocks_left = folder.block_count;
  if (continuing) {
    folder_continued = true;
    return true;
  }
  if (!SelectDecoder(folder.compression)) return false;
  decoder->Reset();
  folder_continued = (index == 0 && (header.flags & kCabHasPrevious));
  buffer_start = 0;
  buffer_length = 0;
  return true;
}

// Reads one data block (header, reserve, data) after `filled` bytes already
// in the compressed buffer, and checks its checksum.
bool FdiContext::ReadBlockPart(uint32_t& filled, CabBlockHeader& block) {
  uint8_t raw[kCabBlockHeaderSize];
  if (!SeekData(next_block_offset) || !ReadData(raw, kCabBlockHeaderSize)) {
    return Fail(kFdiErrorCorruptCabinet);
  }
  block = ParseCabBlockHeader(raw);
  if (reserve.block > 0 && !ReadData(block_reserve, reserve.block)) {
    return Fail(kFdiErrorCorruptCabinet);
  }
  if (block.compressed_size > kCompressedBufferSize - filled) return Fail(kFdiErrorCorruptCabinet);
  uint8_t* data = compressed + filled;
  if (!ReadData(data, block.compressed_size)) return Fail(kFdiErrorCorruptCabinet);
  if (block.checksum != 0) {
    uint8_t sums[4 + 255];
    std::memcpy(sums, raw + 4, 4);
    std::memcpy(sums + 4, block_reserve, reserve.block);
    uint32_t sum = CabChecksum(data, block.compressed_size, 0);
    sum = CabChecksum(sums, 4u + reserve.block, sum);
    if (sum != block.checksum) return Fail(kFdiErrorCorruptCabinet);
  }
  filled += block.compressed_size;
  next_block_offset += kCabBlockHeaderSize + reserve.block + block.compressed_size;
  --blocks_left;
  return true;
}

// Decodes the folder's next block into the uncompressed buffer.
bool FdiContext::NextBlock() {
  if (blocks_left == 0) {
    // The folder goes on in the next cabinet of the set.
    if (!SwitchCabinet()) return false;
    if (blocks_left == 0) return Fail(kFdiErrorCorruptCabinet);
  }
  uint32_t filled = 0;
  CabBlockHeader block;
  if (!ReadBlockPart(filled, block)) return false;
  while (block.uncompressed_size == 0) {
    // Only a cabinet's last block may be split; its rest opens the next
    // cabinet, and may go on through several.
    if (blocks_left != 0) return Fail(kFdiErrorCorruptCabinet);
    if (!SwitchCabinet()) return false;
    if (blocks_left == 0) return Fail(kFdiErrorCorruptCabinet);
    if (!ReadBlockPart(filled, block)) return false;
  }
  if (block.uncompressed_size > kCabMaxBlockOutput) return Fail(kFdiErrorCorruptCabinet);
  if (!decoder->Decode(compressed, filled, uncompressed, block.uncompressed_size)) {
    return Fail(kFdiErrorDecompressorFailure);
  }
  buffer_start += buffer_length;
  buffer_length = block.uncompressed_size;
  return true;
}

bool FdiContext::WriteFile(uint64_t offset, uint32_t size, intptr_t target) {
  uint64_t position = offset;
  const uint64_t end = offset + size;
  while (position < end) {
    if (position < buffer_start) {
      if (folder_continued) return Fail(kFdiErrorCorruptCabinet);
      if (!StartFolder(folder_index)) return false;
      continue;
    }
    if (position >= buffer_start + buffer_length) {
      if (!NextBlock()) return false;
      continue;
    }
    uint32_t at = static_cast<uint32_t>(position - buffer_start);
    uint32_t chunk = static_cast<uint32_t>(std::min<uint64_t>(buffer_length - at, end - position));
    if (write(target, uncompressed + at, chunk) != chunk) return Fail(kFdiErrorTargetFile);
    position += chunk;
  }
  return true;
}

bool FdiContext::CopyEntry(const CabFileEntry& entry, const char* name) {
  uint16_t index = entry.folder_index;
  if (index == kCabContinuedFromPrevious || index == kCabContinuedBoth) {
    index = 0;
  } else if (index == kCabContinuedToNext) {
    index = static_cast<uint16_t>(header.folder_count - 1);
  }
  FdiNotification n;
  n.psz1 = const_cast<char*>(name);
  n.cb = static_cast<int32_t>(entry.size);
  n.date = entry.date;
  n.time = entry.time;
  n.attribs = entry.attributes;
  n.iFolder = entry.folder_index;
  n.setID = header.set_id;
  n.iCabinet = header.cabinet_index;
  intptr_t target;
  if (!Notify(kFdintCopyFile, n, target)) return false;
  const bool goes_on =
      entry.folder_index == kCabContinuedToNext || entry.folder_index == kCabContinuedBoth;
  if (goes_on) ++continued_handled;
  if (target == 0) return true;  // skipped by the caller

  if (folder_index != index && !StartFolder(index)) {
    close(target);
    return false;
  }
  if (!WriteFile(entry.folder_offset, entry.size, target)) {
    close(target);
    return false;
  }
  FdiNotification done;
  done.psz1 = const_cast<char*>(name);
  done.hf = target;
  done.date = entry.date;
  done.time = entry.time;
  done.attribs = static_cast<uint16_t>(entry.attributes & ~kCabAttribExecute);
  done.cb = (entry.attributes & kCabAttribExecute) ? 1 : 0;
  done.setID = header.set_id;
  done.iCabinet = header.cabinet_index;
  intptr_t answer;
  if (!Notify(kFdintCloseFileInfo, done, answer)) return false;
  if (answer == 0) return Fail(kFdiErrorTargetFile);
  return true;
}

bool FdiContext::Walk() {
  while (entries_remaining > 0) {
    uint8_t raw[kCabFileSize];
    char name[kCabMaxName];
    if (!ReadHeaderExact(raw, kCabFileSize)) return Fail(kFdiErrorCorruptCabinet);
    // A member without a name has nowhere to go.
    if (!ReadName(name) || name[0] == 0) return Fail(kFdiErrorCorruptCabinet);
    --entries_remaining;
    ++entry_index;
    const CabFileEntry entry = ParseCabFileEntry(raw);
    const uint16_t index = entry.folder_index;
    if (index == kCabContinuedFromPrevious || index == kCabContinuedBoth) {
      first_folder_continues = true;
      if (first_cabinet) {
        FdiNotification n;
        n.psz1 = name;
        n.psz2 = prev_cabinet;
        n.psz3 = prev_disk;
        n.setID = header.set_id;
        n.iCabinet = header.cabinet_index;
        intptr_t answer;
        if (!Notify(kFdintPartialFile, n, answer)) return false;
        continue;
      }
      if (continued_to_skip > 0) {
        // Already handed out while reading the previous cabinet.
        --continued_to_skip;
        if (index == kCabContinuedBoth) ++continued_handled;
        continue;
      }
    } else if (index == 0 && first_cabinet && first_folder_continues) {
      // Its data starts where the previous cabinet's part of the folder left
      // off; only a copy that began in that cabinet can decode it.
      return Fail(kFdiErrorCorruptCabinet);
    } else if (index != kCabContinuedToNext && index >= header.folder_count) {
      // An entry whose folder does not exist cannot be extracted; passing
      // over it would report a partial extraction as a success.
      return Fail(kFdiErrorCorruptCabinet);
    }
    if (!CopyEntry(entry, name)) return false;
  }
  return true;
}

FdiContext* FDICreate(FdiAlloc alloc, FdiFree free, FdiOpen open, FdiRead read, FdiWrite write,
                      FdiClose close, FdiSeek seek, int cpu_type, FdiErrorRecord* error) {
  if (error == nullptr) return nullptr;
  *error = FdiErrorRecord{};
  if (alloc == nullptr || free == nullptr || open == nullptr || read == nullptr ||
      write == nullptr || close == nullptr || seek == nullptr) {
    error->code = kFdiErrorAllocFail;
    error->error = true;
    return nullptr;
  }
  void* memory = alloc(sizeof(FdiContext));
  uint8_t* compressed = static_cast<uint8_t*>(alloc(kCompressedBufferSize));
  uint8_t* uncompressed = static_cast<uint8_t*>(alloc(kCabMaxBlockOutput));
  if (memory == nullptr || compressed == nullptr || uncompressed == nullptr) {
    if (memory) free(memory);
    if (compressed) free(compressed);
    if (uncompressed) free(uncompressed);
    error->code = kFdiErrorAllocFail;
    error->error = true;
    return nullptr;
  }
  FdiContext* fdi = new (memory) FdiContext;
  fdi->alloc = alloc;
  fdi->free = free;
  fdi->open = open;
  fdi->read = read;
  fdi->write = write;
  fdi->close = close;
  fdi->seek = seek;
  fdi->cpu_type = cpu_type;
  fdi->erf = error;
  fdi->compressed = compressed;
  fdi->uncompressed = uncompressed;
  return fdi;
}

bool FDIIsCabinet(FdiContext* fdi, intptr_t handle, FdiCabinetInfo* info) {
  if (fdi == nullptr || info == nullptr) return false;
  *fdi->erf = FdiErrorRecord{};
  uint8_t raw[kCabHeaderSize];
  if (!fdi->ReadExact(handle, raw, kCabHeaderSize)) return false;
  CabHeader header = ParseCabHeader(raw);
  if (header.signature != kCabSignature) return false;
  if (header.version != kCabVersion)
    return fdi->Fail(kFdiErrorUnknownCabinetVersion, header.version);
  info->cbCabinet = static_cast<int32_t>(header.cabinet_size);
  info->cFolders = header.folder_count;
  info->cFiles = header.file_count;
  info->setID = header.set_id;
  info->iCabinet = header.cabinet_index;
  info->fReserve = (header.flags & kCabHasReserve) != 0;
  info->hasprev = (header.flags & kCabHasPrevious) != 0;
  info->hasnext = (header.flags & kCabHasNext) != 0;
  return true;
}

bool FDICopy(FdiContext* fdi, const char* cabinet_name, const char* cabinet_path, int /*flags*/,
             FdiNotify notify, FdiDecrypt /*decrypt*/, void* context) {
  if (fdi == nullptr) return false;
  *fdi->erf = FdiErrorRecord{};
  if (notify == nullptr || cabinet_name == nullptr) return fdi->Fail(kFdiErrorCabinetNotFound);
  if (cabinet_path == nullptr) cabinet_path = "";
  if (std::strlen(cabinet_name) >= kCabMaxName || std::strlen(cabinet_path) >= kCabMaxName) {
    return fdi->Fail(kFdiErrorCabinetNotFound);
  }
  fdi->notify = notify;
  fdi->pv = context;
  std::strcpy(fdi->cabinet_name, cabinet_name);
  std::strcpy(fdi->cabinet_path, cabinet_path);
  fdi->set_reserve_known = false;
  fdi->first_cabinet = true;
  fdi->continued_to_skip = 0;
  fdi->continued_handled = 0;
  fdi->folder_index = kNoFolder;

  bool ok = fdi->OpenCabinet(false, 0, 0);
  if (ok) {
    FdiNotification n;
    n.cb = 0;
    n.iFolder = static_cast<uint16_t>(fdi->entries_remaining);
    n.setID = fdi->header.set_id;
    intptr_t answer;
    ok = fdi->Notify(kFdintEnumerate, n, answer);
    // The caller may shorten the walk, never extend it past the entries.
    if (ok) fdi->entries_remaining = std::min<uint32_t>(n.iFolder, fdi->entries_remaining);
  }
  if (ok) ok = fdi->Walk();
  if (ok) {
    FdiNotification n;
    n.cb = static_cast<int32_t>(fdi->entry_index);
    n.iFolder = 0;
    n.setID = fdi->header.set_id;
    intptr_t answer;
    ok = fdi->Notify(kFdintEnumerate, n, answer);
  }
  fdi->CloseCabinet();
  fdi->folder_index = kNoFolder;
  return ok;
}

bool FDIDestroy(FdiContext* fdi) {
  if (fdi == nullptr) return false;
  FdiFree free = fdi->free;
  fdi->CloseCabinet();
  uint8_t* compressed = fdi->compressed;
  uint8_t* uncompressed = fdi->uncompressed;
  fdi->~FdiContext();
  free(compressed);
  free(uncompressed);
  free(fdi);
  return true;
}

}  // namespace archive
