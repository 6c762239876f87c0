/*
 * A cabinet reader: it walks a cabinet's file entries, decodes the data blocks of each entry's
 * folder and writes the bytes to handles the caller supplies, calling the caller's notify function
 * at each step. FDICreate allocates an FdiContext and its two block buffers through the caller's
 * FdiSystem. FDICopy opens the named cabinet and announces the entry count, then Walk hands each
 * entry to CopyEntry, whose WriteFile pulls decoded blocks through NextBlock. When a folder's
 * blocks run out, SwitchCabinet opens the next cabinet of the set and the same decoder carries on.
 * Every failure goes through Fail into the caller's FdiErrorRecord, and FDIDestroy frees
 * everything through the same FdiSystem.
 */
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
// No folder decoded yet, so the first entry always starts its folder.
constexpr uint16_t kNoFolder = 0xFFFF;

// The decoders' windows come from the caller's memory functions too.
class SystemMemory final : public codec::Allocator {
 public:
  // Decoders allocate through the same system as the reader.
  explicit SystemMemory(FdiSystem& system) : system_(system) {}
  void* Allocate(uint32_t size) override { return system_.Alloc(size); }
  void Release(void* memory) override { system_.Free(memory); }

 private:
  FdiSystem& system_;
};

}  // namespace

// Placed by CreateReader in memory from the system's Alloc and destroyed by hand in FDIDestroy,
// never with delete. callbacks_, system_ and memory_ must stay declared in this order, as each
// initializer uses the one before it.
struct FdiContext {
  // `system` is the caller's, or `callbacks_` when the reader was created
  // from the seven plain functions.
  FdiContext(FdiSystem& system, const FdiCallbacks* callbacks)
      : callbacks_(callbacks != nullptr ? *callbacks : FdiCallbacks()),
        system_(callbacks != nullptr ? &callbacks_ : &system),
        memory_(*system_) {}

  // Default-built and left aside when the caller passed an FdiSystem of its own.
  FdiCallbacks callbacks_;
  FdiSystem* system_;
  SystemMemory memory_;
  int cpuType_ = 0;
  // The caller's record; Fail writes into it, so it must outlive the reader.
  FdiErrorRecord* error_ = nullptr;

  // Per copy.
  FdiNotify notify_ = nullptr;
  // Handed back as n.pv with every notification.
  void* pv_ = nullptr;

  // The open cabinet: one handle for the header and file entries, one for
  // the folders and data blocks.
  intptr_t headerHandle_ = -1;
  intptr_t dataHandle_ = -1;
  // The walk's logical place in the cabinet; ReadHeader serves it from headerBuffer_ and seeks
  // only to refill, while decoding moves only dataHandle_.
  uint32_t headerPosition_ = 0;
  // Read-ahead over the header handle, so that entries cost no seek each.
  uint8_t headerBuffer_[4096] = {};
  // headerBuffer_ holds headerBufferLength_ bytes read from file offset headerBufferStart_; a
  // length of 0 means empty.
  uint32_t headerBufferStart_ = 0;
  uint32_t headerBufferLength_ = 0;
  uint32_t dataPosition_ = 0xFFFFFFFFu;  // of the data handle; unknown after a failure
  CabHeader header_;
  CabReserveSizes reserve_;
  // Reset by each FDICopy; the first cabinet opened sets the reserve sizes the rest of the set
  // must match.
  bool setReserveKnown_ = false;
  CabReserveSizes setReserve_;
  // File offset of the first folder entry, just past the header, its reserve and the names.
  uint32_t folderTableOffset_ = 0;
  // Joined as path then name to open a cabinet; cabinetPath_ is also lent to the caller as psz3
  // and may be rewritten there.
  char cabinetPath_[kCabMaxName] = {};
  char cabinetName_[kCabMaxName] = {};
  char prevCabinet_[kCabMaxName] = {};
  char prevDisk_[kCabMaxName] = {};
  char nextCabinet_[kCabMaxName] = {};
  char nextDisk_[kCabMaxName] = {};

  // The folder being decoded.
  uint16_t folderIndex_ = kNoFolder;
  bool folderContinued_ = false;  // began in an earlier cabinet: cannot rewind
  CabFolder folder_;
  // Absolute offset of the next block header in the open cabinet.
  uint32_t nextBlockOffset_ = 0;
  // Blocks of the current folder still unread in this cabinet.
  uint32_t blocksLeft_ = 0;
  uint64_t bufferStart_ = 0;  // folder offset of the decoded block
  // Bytes decoded into uncompressed_; with bufferStart_ this is the window WriteFile copies from.
  uint32_t bufferLength_ = 0;

  // kCompressedBufferSize bytes, where a block split over cabinets is joined before decoding.
  uint8_t* compressed_ = nullptr;
  // kCabMaxBlockOutput bytes, one decoded block.
  uint8_t* uncompressed_ = nullptr;
  // Holds a block's reserve for its checksum; this and the checksum buffer rely on the block
  // reserve size being at most 255.
  uint8_t blockReserve_[255] = {};
  // Method the current decoder was made for, so that SelectDecoder can keep it.
  uint16_t decoderType_ = kCabMethodNone;
  std::unique_ptr<codec::BlockDecoder> decoder_;

  // The walk over the file entries.
  uint32_t entriesRemaining_ = 0;
  // Entries read in the open cabinet; it goes back to 0 with each cabinet opened.
  uint32_t entryIndex_ = 0;
  // True until the copy first switches cabinet; while it holds, entries continued from an earlier
  // cabinet are only reported as partial.
  bool firstCabinet_ = true;
  uint32_t continuedToSkip_ = 0;       // entries handled in the previous cabinet
  uint32_t continuedHandled_ = 0;      // entries of this cabinet that go on in the next
  bool firstFolderContinues_ = false;  // folder 0 began in the previous cabinet

  // Always false, so a failing step can return Fail(...) directly.
  bool Fail(int code, int detail = 0) {
    error_->code = code;
    error_->detail = detail;
    error_->error = true;
    return false;
  }
  // A short read and kFdiIoError both count as failure.
  bool ReadExact(intptr_t handle, void* buffer, uint32_t count) {
    return system_->Read(handle, buffer, count) == count;
  }
  // Offsets past the int32_t range are refused, as the seek call takes a signed 32-bit distance;
  // any result other than the offset is a failure.
  bool SeekTo(intptr_t handle, uint32_t offset) {
    if (offset > 0x7FFFFFFFu) return false;
    return system_->Seek(handle, static_cast<int32_t>(offset), kFdiSeekSet) ==
           static_cast<int32_t>(offset);
  }
  // Dropping the header buffer and the data position keeps the bytes and places of one cabinet
  // from being used for the next.
  void CloseCabinet() {
    if (headerHandle_ != -1) system_->Close(headerHandle_);
    if (dataHandle_ != -1) system_->Close(dataHandle_);
    headerHandle_ = dataHandle_ = -1;
    headerBufferLength_ = 0;
    dataPosition_ = 0xFFFFFFFFu;
  }
  // Reads header bytes at headerPosition_ and moves past them; returns the
  // count available (less at the end of the file), or kFdiIoError.
  uint32_t ReadHeader(void* out, uint32_t count) {
    uint32_t offset = headerPosition_;
    if (offset > 0x7FFFFFFF || count > sizeof(headerBuffer_)) return kFdiIoError;
    // Served from the buffer only when the whole request lies inside it; otherwise up to 4096
    // bytes are read afresh from offset. With 4096 bytes buffered from 0, a 16-byte read at 4090
    // refills from 4090.
    if (offset < headerBufferStart_ || offset + count > headerBufferStart_ + headerBufferLength_) {
      if (!SeekTo(headerHandle_, offset)) return kFdiIoError;
      uint32_t got = system_->Read(headerHandle_, headerBuffer_, sizeof(headerBuffer_));
      // A count above the buffer size is treated as an error, so the window never claims bytes it
      // lacks.
      if (got == kFdiIoError || got > sizeof(headerBuffer_)) {
        headerBufferLength_ = 0;
        return kFdiIoError;
      }
      headerBufferStart_ = offset;
      headerBufferLength_ = got;
    }
    uint32_t at = offset - headerBufferStart_;
    // After a refill near the end of the file fewer bytes than asked may be there; the caller sees
    // the short count.
    uint32_t n = std::min(count, headerBufferLength_ - at);
    std::memcpy(out, headerBuffer_ + at, n);
    headerPosition_ += n;
    return n;
  }
  bool ReadHeaderExact(void* out, uint32_t count) { return ReadHeader(out, count) == count; }
  bool ReadData(void* out, uint32_t count) {
    uint32_t got = system_->Read(dataHandle_, out, count);
    // A short read leaves the stream's place unknown, so the next SeekData seeks.
    if (got != count) {
      dataPosition_ = 0xFFFFFFFFu;
      return false;
    }
    dataPosition_ += count;
    return true;
  }
  bool SeekData(uint32_t offset) {
    // Consecutive blocks follow each other, so this skips most seeks.
    if (dataPosition_ == offset) return true;
    if (!SeekTo(dataHandle_, offset)) {
      dataPosition_ = 0xFFFFFFFFu;
      return false;
    }
    dataPosition_ = offset;
    return true;
  }
  bool Notify(FdiNotificationType type, FdiNotification& n, intptr_t& result) {
    n.pv = pv_;
    result = notify_(type, &n);
    // -1 from the caller becomes a user abort; any other answer goes back in result.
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

// Static text for each code; any code not listed reads unknown error.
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
      return "reserve_ sizes differ within the cabinet set";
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
  // Reads up to kCabMaxName bytes, fewer near the end of the file, and fails when no terminator
  // lies among them. The header position is then set just past the terminator, so the rest of the
  // read-ahead stays for the next read.
  char buffer[kCabMaxName];
  uint32_t start = headerPosition_;
  uint32_t got = ReadHeader(buffer, kCabMaxName);
  if (got == kFdiIoError) return false;
  const void* end = std::memchr(buffer, 0, got);
  if (end == nullptr) return false;
  uint32_t length = static_cast<uint32_t>(static_cast<const char*>(end) - buffer);
  std::memcpy(out, buffer, length + 1);
  headerPosition_ = start + length + 1;
  return true;
}

// Opens the cabinet named by cabinetPath_ and cabinetName_, checks its header, reads its names and
// announces it to the caller. With expect true the set id and index must match; FDICopy passes
// false for the first cabinet. A failed check leaves the handles open until the next CloseCabinet,
// which FDICopy and SwitchCabinet both make.
bool FdiContext::OpenCabinet(bool expect, uint16_t set_id, uint16_t index) {
  CloseCabinet();
  char path[2 * kCabMaxName];
  // Both parts are shorter than kCabMaxName, so the joined path fits this buffer.
  std::snprintf(path, sizeof(path), "%s%s", cabinetPath_, cabinetName_);
  headerHandle_ = system_->Open(path, kFdiOpenBinary | kFdiOpenReadOnly, 0);
  // The data handle is opened only when the header handle opened.
  dataHandle_ =
      headerHandle_ == -1 ? -1 : system_->Open(path, kFdiOpenBinary | kFdiOpenReadOnly, 0);
  if (headerHandle_ == -1 || dataHandle_ == -1) {
    CloseCabinet();
    return Fail(kFdiErrorCabinetNotFound);
  }
  uint8_t raw[kCabHeaderSize];
  headerPosition_ = 0;
  if (!ReadHeaderExact(raw, kCabHeaderSize)) return Fail(kFdiErrorNotACabinet);
  header_ = ParseCabHeader(raw);
  if (header_.signature != kCabSignature) return Fail(kFdiErrorNotACabinet);
  if (header_.version != kCabVersion) return Fail(kFdiErrorUnknownCabinetVersion, header_.version);
  if (expect && (header_.set_id != set_id || header_.cabinet_index != index)) {
    return Fail(kFdiErrorWrongCabinet);
  }
  reserve_ = CabReserveSizes{};
  if (header_.flags & kCabHasReserve) {
    uint8_t sizes[kCabReserveSizesSize];
    if (!ReadHeaderExact(sizes, kCabReserveSizesSize)) return Fail(kFdiErrorCorruptCabinet);
    reserve_ = ParseCabReserveSizes(sizes);
    // The header reserve is skipped over, not read; a size above kCabMaxHeaderReserve is corrupt.
    if (reserve_.header > kCabMaxHeaderReserve) return Fail(kFdiErrorCorruptCabinet);
    headerPosition_ += reserve_.header;
  }
  // Every cabinet of a set must describe its folders and blocks alike.
  if (!setReserveKnown_) {
    setReserve_ = reserve_;
    setReserveKnown_ = true;
  } else if (setReserve_.folder != reserve_.folder || setReserve_.block != reserve_.block) {
    return Fail(kFdiErrorReserveMismatch);
  }
  // Cleared so that a cabinet without the flags reports empty names.
  prevCabinet_[0] = prevDisk_[0] = nextCabinet_[0] = nextDisk_[0] = 0;
  if (header_.flags & kCabHasPrevious) {
    if (!ReadName(prevCabinet_) || !ReadName(prevDisk_)) return Fail(kFdiErrorCorruptCabinet);
  }
  if (header_.flags & kCabHasNext) {
    if (!ReadName(nextCabinet_) || !ReadName(nextDisk_)) return Fail(kFdiErrorCorruptCabinet);
  }
  folderTableOffset_ = headerPosition_;
  // A cabinet with no folder or no file is refused.
  if (header_.folder_count == 0 || header_.file_count == 0) return Fail(kFdiErrorCorruptCabinet);
  headerPosition_ = header_.first_file_offset;
  entriesRemaining_ = header_.file_count;
  entryIndex_ = 0;
  firstFolderContinues_ = false;
  // No folder is current in the new cabinet until one is started.
  folderIndex_ = kNoFolder;

  FdiNotification n;
  n.psz1 = nextCabinet_;
  n.psz2 = nextDisk_;
  n.psz3 = cabinetPath_;
  n.setID = header_.set_id;
  n.iCabinet = header_.cabinet_index;
  intptr_t answer;
  // The caller's answer matters only when it is -1.
  return Notify(kFdintCabinetInfo, n, answer);
}

bool FdiContext::SwitchCabinet() {
  // A switch is allowed only from the cabinet's last folder and only when a next cabinet is named.
  if (!(header_.flags & kCabHasNext) || folderIndex_ + 1u != header_.folder_count) {
    return Fail(kFdiErrorCorruptCabinet);  // data runs out with nowhere to go on
  }
  const uint16_t set_id = header_.set_id;
  const uint16_t index = static_cast<uint16_t>(header_.cabinet_index + 1);
  const uint16_t compression = folder_.compression;
  char wanted_cabinet[kCabMaxName];
  char wanted_disk[kCabMaxName];
  // Copied because OpenCabinet overwrites nextCabinet_ and nextDisk_ with the new cabinet's names.
  std::memcpy(wanted_cabinet, nextCabinet_, kCabMaxName);
  std::memcpy(wanted_disk, nextDisk_, kCabMaxName);
  // Entries of this cabinet that go on in the next one appear there again.
  const uint32_t skip = continuedHandled_ + continuedToSkip_;
  CloseCabinet();
  int last_error = 0;
  // Asks the caller, then tries to open, and repeats with the last error in fdie until a cabinet
  // opens or the caller answers -1; a cabinet-info answer of -1 also ends it as a user abort.
  for (;;) {
    FdiNotification n;
    n.psz1 = wanted_cabinet;
    n.psz2 = wanted_disk;
    n.psz3 = cabinetPath_;
    n.setID = set_id;
    n.iCabinet = index;
    n.fdie = last_error;
    intptr_t answer;
    if (!Notify(kFdintNextCabinet, n, answer)) return false;
    cabinetPath_[kCabMaxName - 1] = 0;  // the caller may have rewritten it
    std::memcpy(cabinetName_, wanted_cabinet, kCabMaxName);
    *error_ = FdiErrorRecord{};
    // Each attempt starts with a clear record, so its failure code is the one reported in the next
    // round.
    if (OpenCabinet(true, set_id, index)) break;
    if (error_->code == kFdiErrorUserAbort) return false;
    last_error = error_->code;
    CloseCabinet();
  }
  *error_ = FdiErrorRecord{};
  // From now on continued entries are skipped by count instead of reported as partial.
  firstCabinet_ = false;
  // The new cabinet's walk skips this many entries continued from the previous one: for example, 2
  // entries of this cabinet going on, with none left to skip, skips the first 2 there.
  continuedToSkip_ = skip;
  continuedHandled_ = 0;
  // continuing keeps the decoder state, as the folder's data runs on from the previous cabinet.
  if (!StartFolder(0, true)) return false;
  // The continued folder must use the same method as its part in the previous cabinet.
  if (folder_.compression != compression) return Fail(kFdiErrorCorruptCabinet);
  return true;
}

bool FdiContext::SelectDecoder(uint16_t compression) {
  // A decoder of the same method is kept with its state; StartFolder resets it when a folder
  // starts afresh.
  if (decoder_ && decoderType_ == compression) return true;
  decoder_.reset();
  decoderType_ = kCabMethodNone;
  codec::DecoderStatus status;
  decoder_ = codec::CreateBlockDecoder(compression, memory_, status);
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
  decoderType_ = compression;
  return true;
}

// Positions the data stream at the start of a folder of the open cabinet;
// `continuing` keeps the decoder state of the same folder's part in the
// previous cabinet.
bool FdiContext::StartFolder(uint16_t index, bool continuing) {
  if (index >= header_.folder_count) return Fail(kFdiErrorCorruptCabinet);
  // Folder entries are fixed-size plus the folder reserve: index 2 lies at folderTableOffset_ + 2
  // * (kCabFolderSize + reserve_.folder).
  uint64_t offset =
      folderTableOffset_ + static_cast<uint64_t>(index) * (kCabFolderSize + reserve_.folder);
  uint8_t raw[kCabFolderSize];
  if (offset > 0x7FFFFFFF || !SeekData(static_cast<uint32_t>(offset)) ||
      !ReadData(raw, kCabFolderSize)) {
    return Fail(kFdiErrorCorruptCabinet);
  }
  folder_ = ParseCabFolder(raw);
  folderIndex_ = index;
  nextBlockOffset_ = folder_.first_block_offset;
  blocksLeft_ = folder_.block_count;
  // A continued folder keeps the decoder and the buffer window, so folder offsets run on across
  // cabinets.
  if (continuing) {
    folderContinued_ = true;
    return true;
  }
  if (!SelectDecoder(folder_.compression)) return false;
  // Starting afresh resets the decoder and puts the window at folder offset 0, which is how
  // WriteFile rewinds.
  decoder_->Reset();
  folderContinued_ = (index == 0 && (header_.flags & kCabHasPrevious));
  bufferStart_ = 0;
  bufferLength_ = 0;
  return true;
}

// Reads one data block (header, reserve, data) after `filled` bytes already
// in the compressed buffer, and checks its checksum.
bool FdiContext::ReadBlockPart(uint32_t& filled, CabBlockHeader& block) {
  uint8_t raw[kCabBlockHeaderSize];
  if (!SeekData(nextBlockOffset_) || !ReadData(raw, kCabBlockHeaderSize)) {
    return Fail(kFdiErrorCorruptCabinet);
  }
  block = ParseCabBlockHeader(raw);
  // The reserve is read only to feed the checksum.
  if (reserve_.block > 0 && !ReadData(blockReserve_, reserve_.block)) {
    return Fail(kFdiErrorCorruptCabinet);
  }
  // Checked before reading, so the parts of a split block joined in compressed_ never run past it.
  if (block.compressed_size > kCompressedBufferSize - filled) return Fail(kFdiErrorCorruptCabinet);
  uint8_t* data = compressed_ + filled;
  if (!ReadData(data, block.compressed_size)) return Fail(kFdiErrorCorruptCabinet);
  // A zero checksum is not checked; otherwise the sum runs over the data, then over header bytes 4
  // to 7 and the block reserve, seeded with the data's sum.
  if (block.checksum != 0) {
    uint8_t sums[4 + 255];
    std::memcpy(sums, raw + 4, 4);
    std::memcpy(sums + 4, blockReserve_, reserve_.block);
    uint32_t sum = CabChecksum(data, block.compressed_size, 0);
    sum = CabChecksum(sums, 4u + reserve_.block, sum);
    if (sum != block.checksum) return Fail(kFdiErrorCorruptCabinet);
  }
  filled += block.compressed_size;
  // The next block follows this one's header, reserve and data.
  nextBlockOffset_ += kCabBlockHeaderSize + reserve_.block + block.compressed_size;
  --blocksLeft_;
  return true;
}

// Decodes the folder's next block into the uncompressed buffer.
bool FdiContext::NextBlock() {
  if (blocksLeft_ == 0) {
    // The folder goes on in the next cabinet of the set.
    if (!SwitchCabinet()) return false;
    if (blocksLeft_ == 0) return Fail(kFdiErrorCorruptCabinet);
  }
  uint32_t filled = 0;
  CabBlockHeader block;
  if (!ReadBlockPart(filled, block)) return false;
  while (block.uncompressed_size == 0) {
    // Only a cabinet's last block may be split; its rest opens the next
    // cabinet, and may go on through several.
    if (blocksLeft_ != 0) return Fail(kFdiErrorCorruptCabinet);
    if (!SwitchCabinet()) return false;
    if (blocksLeft_ == 0) return Fail(kFdiErrorCorruptCabinet);
    if (!ReadBlockPart(filled, block)) return false;
  }
  // Output larger than uncompressed_ is refused before decoding.
  if (block.uncompressed_size > kCabMaxBlockOutput) return Fail(kFdiErrorCorruptCabinet);
  // The decoder gets all joined parts at once, filled bytes in total.
  if (!decoder_->Decode(compressed_, filled, uncompressed_, block.uncompressed_size)) {
    return Fail(kFdiErrorDecompressorFailure);
  }
  // The window moves past the previous block, so bufferStart_ stays the folder offset of the block
  // now decoded.
  bufferStart_ += bufferLength_;
  bufferLength_ = block.uncompressed_size;
  return true;
}

// Copies folder bytes from offset to offset + size into target, decoding blocks as needed. With a
// 32768-byte block at folder offset 32768, a file at 40000 of size 30000 takes 25536 bytes from
// offset 7232 of that block, then 4464 from the next.
bool FdiContext::WriteFile(uint64_t offset, uint32_t size, intptr_t target) {
  uint64_t position = offset;
  const uint64_t end = offset + size;
  while (position < end) {
    // Data before the window needs the folder decoded again from its start, which a continued
    // folder cannot do.
    if (position < bufferStart_) {
      if (folderContinued_) return Fail(kFdiErrorCorruptCabinet);
      if (!StartFolder(folderIndex_)) return false;
      continue;
    }
    // Past the window: decode the next block and look again.
    if (position >= bufferStart_ + bufferLength_) {
      if (!NextBlock()) return false;
      continue;
    }
    uint32_t at = static_cast<uint32_t>(position - bufferStart_);
    uint32_t chunk = static_cast<uint32_t>(std::min<uint64_t>(bufferLength_ - at, end - position));
    if (system_->Write(target, uncompressed_ + at, chunk) != chunk)
      return Fail(kFdiErrorTargetFile);
    position += chunk;
  }
  return true;
}

bool FdiContext::CopyEntry(const CabFileEntry& entry, const char* name) {
  uint16_t index = entry.folder_index;
  // The continued markers are not folder numbers: continuing from the previous cabinet means
  // folder 0 here, going on to the next means the last folder.
  if (index == kCabContinuedFromPrevious || index == kCabContinuedBoth) {
    index = 0;
  } else if (index == kCabContinuedToNext) {
    index = static_cast<uint16_t>(header_.folder_count - 1);
  }
  FdiNotification n;
  n.psz1 = const_cast<char*>(name);
  n.cb = static_cast<int32_t>(entry.size);
  n.date = entry.date;
  n.time = entry.time;
  n.attribs = entry.attributes;
  // The caller sees the raw index, markers included.
  n.iFolder = entry.folder_index;
  n.setID = header_.set_id;
  n.iCabinet = header_.cabinet_index;
  intptr_t target;
  if (!Notify(kFdintCopyFile, n, target)) return false;
  const bool goes_on =
      entry.folder_index == kCabContinuedToNext || entry.folder_index == kCabContinuedBoth;
  // Counted before the skip check, so an entry the caller skipped is still skipped in the next
  // cabinet.
  if (goes_on) ++continuedHandled_;
  if (target == 0) return true;  // skipped by the caller

  // The same folder goes on decoding from where it stands, so entries in folder order decode
  // forward without restarting.
  if (folderIndex_ != index && !StartFolder(index)) {
    // The target is closed unfinished on a failure.
    system_->Close(target);
    return false;
  }
  if (!WriteFile(entry.folder_offset, entry.size, target)) {
    system_->Close(target);
    return false;
  }
  FdiNotification done;
  done.psz1 = const_cast<char*>(name);
  done.hf = target;
  done.date = entry.date;
  done.time = entry.time;
  // The execute bit is taken out of the attributes and reported through cb as 1 or 0.
  done.attribs = static_cast<uint16_t>(entry.attributes & ~kCabAttribExecute);
  done.cb = (entry.attributes & kCabAttribExecute) ? 1 : 0;
  done.setID = header_.set_id;
  done.iCabinet = header_.cabinet_index;
  intptr_t answer;
  if (!Notify(kFdintCloseFileInfo, done, answer)) return false;
  // 0 from the caller means the file was not finished whole.
  if (answer == 0) return Fail(kFdiErrorTargetFile);
  return true;
}

// Reads each entry of the open cabinet in turn and copies it, until entriesRemaining_, possibly
// lowered by the caller, runs out. Entries that began in an earlier cabinet are reported as
// partial in the first cabinet and skipped by count in later ones. Entries whose data depends on
// an unread earlier part, or whose folder does not exist, end the copy.
bool FdiContext::Walk() {
  while (entriesRemaining_ > 0) {
    uint8_t raw[kCabFileSize];
    char name[kCabMaxName];
    if (!ReadHeaderExact(raw, kCabFileSize)) return Fail(kFdiErrorCorruptCabinet);
    // A member without a name has nowhere to go.
    if (!ReadName(name) || name[0] == 0) return Fail(kFdiErrorCorruptCabinet);
    --entriesRemaining_;
    ++entryIndex_;
    const CabFileEntry entry = ParseCabFileEntry(raw);
    const uint16_t index = entry.folder_index;
    if (index == kCabContinuedFromPrevious || index == kCabContinuedBoth) {
      firstFolderContinues_ = true;
      // In the copy's first cabinet the start of such an entry is missing, so it is only reported.
      if (firstCabinet_) {
        FdiNotification n;
        n.psz1 = name;
        n.psz2 = prevCabinet_;
        n.psz3 = prevDisk_;
        n.setID = header_.set_id;
        n.iCabinet = header_.cabinet_index;
        intptr_t answer;
        if (!Notify(kFdintPartialFile, n, answer)) return false;
        continue;
      }
      // Continued entries past the count fall through and are copied from folder 0.
      if (continuedToSkip_ > 0) {
        // Already handed out while reading the previous cabinet.
        --continuedToSkip_;
        // It goes on in the next cabinet too, so that cabinet must skip it as well.
        if (index == kCabContinuedBoth) ++continuedHandled_;
        continue;
      }
    } else if (index == 0 && firstCabinet_ && firstFolderContinues_) {
      // Its data starts where the previous cabinet's part of the folder left
      // off; only a copy that began in that cabinet can decode it.
      return Fail(kFdiErrorCorruptCabinet);
    } else if (index != kCabContinuedToNext && index >= header_.folder_count) {
      // An entry whose folder does not exist cannot be extracted; passing
      // over it would report a partial extraction as a success.
      return Fail(kFdiErrorCorruptCabinet);
    }
    if (!CopyEntry(entry, name)) return false;
  }
  return true;
}

namespace {

// The context and both buffers come from the caller's Alloc; when any of the three fails, those
// obtained are freed and an alloc failure is reported.
FdiContext* CreateReader(FdiSystem& system, const FdiCallbacks* callbacks, int cpuType,
                         FdiErrorRecord* error) {
  void* memory = system.Alloc(sizeof(FdiContext));
  uint8_t* compressed = static_cast<uint8_t*>(system.Alloc(kCompressedBufferSize));
  uint8_t* uncompressed = static_cast<uint8_t*>(system.Alloc(kCabMaxBlockOutput));
  if (memory == nullptr || compressed == nullptr || uncompressed == nullptr) {
    if (memory) system.Free(memory);
    if (compressed) system.Free(compressed);
    if (uncompressed) system.Free(uncompressed);
    error->code = kFdiErrorAllocFail;
    error->error = true;
    return nullptr;
  }
  // Constructed in place; the context copies a given callbacks table, so the temporary in
  // FDICreate may go away after this.
  FdiContext* fdi = new (memory) FdiContext(system, callbacks);
  fdi->cpuType_ = cpuType;
  fdi->error_ = error;
  fdi->compressed_ = compressed;
  fdi->uncompressed_ = uncompressed;
  return fdi;
}

}  // namespace

FdiContext* FDICreate(FdiSystem& system, int cpuType, FdiErrorRecord* error) {
  // Without a record there is nowhere to report to, so null comes back at once.
  if (error == nullptr) return nullptr;
  *error = FdiErrorRecord{};
  return CreateReader(system, nullptr, cpuType, error);
}

FdiContext* FDICreate(FdiAlloc alloc, FdiFree free, FdiOpen open, FdiRead read, FdiWrite write,
                      FdiClose close, FdiSeek seek, int cpuType, FdiErrorRecord* error) {
  if (error == nullptr) return nullptr;
  *error = FdiErrorRecord{};
  FdiCallbacks callbacks(alloc, free, open, read, write, close, seek);
  // A table missing any of the seven functions is reported as an alloc failure.
  if (!callbacks.Complete()) {
    error->code = kFdiErrorAllocFail;
    error->error = true;
    return nullptr;
  }
  // The reader keeps its own copy of the table; this one only allocates it.
  return CreateReader(callbacks, &callbacks, cpuType, error);
}

// Reads the header from the handle's current place, so the handle must be at the cabinet's start.
// A short read or a wrong signature returns false with the record left clear; only an unknown
// version sets a code.
bool FDIIsCabinet(FdiContext* fdi, intptr_t handle, FdiCabinetInfo* info) {
  if (fdi == nullptr || info == nullptr) return false;
  *fdi->error_ = FdiErrorRecord{};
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

// flags and decrypt are ignored. Names of kCabMaxName bytes or more are refused before being
// copied into the fixed name buffers.
bool FDICopy(FdiContext* fdi, const char* cabinet_name, const char* cabinet_path, int /*flags*/,
             FdiNotify notify, FdiDecrypt /*decrypt*/, void* context) {
  if (fdi == nullptr) return false;
  *fdi->error_ = FdiErrorRecord{};
  if (notify == nullptr || cabinet_name == nullptr) return fdi->Fail(kFdiErrorCabinetNotFound);
  if (cabinet_path == nullptr) cabinet_path = "";
  if (std::strlen(cabinet_name) >= kCabMaxName || std::strlen(cabinet_path) >= kCabMaxName) {
    return fdi->Fail(kFdiErrorCabinetNotFound);
  }
  fdi->notify_ = notify;
  fdi->pv_ = context;
  std::strcpy(fdi->cabinetName_, cabinet_name);
  std::strcpy(fdi->cabinetPath_, cabinet_path);
  // Set-wide state starts over, so one reader can copy several sets in turn.
  fdi->setReserveKnown_ = false;
  fdi->firstCabinet_ = true;
  fdi->continuedToSkip_ = 0;
  fdi->continuedHandled_ = 0;
  fdi->folderIndex_ = kNoFolder;

  bool ok = fdi->OpenCabinet(false, 0, 0);
  if (ok) {
    FdiNotification n;
    n.cb = 0;
    // The entry count goes to the caller in iFolder, and the caller may write a smaller one back.
    n.iFolder = static_cast<uint16_t>(fdi->entriesRemaining_);
    n.setID = fdi->header_.set_id;
    intptr_t answer;
    ok = fdi->Notify(kFdintEnumerate, n, answer);
    // The caller may shorten the walk, never extend it past the entries.
    if (ok) fdi->entriesRemaining_ = std::min<uint32_t>(n.iFolder, fdi->entriesRemaining_);
  }
  if (ok) ok = fdi->Walk();
  if (ok) {
    FdiNotification n;
    // The closing notification reports in cb the entries read in the last cabinet opened, with
    // iFolder 0.
    n.cb = static_cast<int32_t>(fdi->entryIndex_);
    n.iFolder = 0;
    n.setID = fdi->header_.set_id;
    intptr_t answer;
    ok = fdi->Notify(kFdintEnumerate, n, answer);
  }
  // Runs on success and failure alike; resetting folderIndex_ makes the next copy start its folder
  // afresh.
  fdi->CloseCabinet();
  fdi->folderIndex_ = kNoFolder;
  return ok;
}

bool FDIDestroy(FdiContext* fdi) {
  // Null returns false; every other call returns true.
  if (fdi == nullptr) return false;
  fdi->CloseCabinet();
  // The reader's own copy of the callbacks goes with it; the memory is given
  // back through a copy that outlives it.
  FdiCallbacks callbacks = fdi->callbacks_;
  FdiSystem& system = fdi->system_ == &fdi->callbacks_ ? callbacks : *fdi->system_;
  uint8_t* compressed = fdi->compressed_;
  uint8_t* uncompressed = fdi->uncompressed_;
  // The buffer pointers were taken out first, because the destructor runs before any memory is
  // given back.
  fdi->~FdiContext();
  system.Free(compressed);
  system.Free(uncompressed);
  system.Free(fdi);
  return true;
}

}  // namespace archive
