/*
 * Packs streamed files into one cabinet, or into a set split at a size limit. AddFile copies file
 * bytes into a 32 KB block, and each full block goes to FlushBlock. FlushBlock compresses it,
 * checks it against the open cabinet, and then writes it whole, splits it into two CFDATA pieces
 * across a cabinet boundary, or moves it to a fresh folder in the next cabinet. Data records are
 * spooled, while folder slots and file entries gather in memory; a file is listed only when the
 * block holding its first byte is flushed. CloseCabinet writes the header, folders and entries,
 * then appends the spool, and Finish must come last.
 */
#include "cab_writer.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <limits>
#include <system_error>

#include "cab_write_format.h"
#include "out_file.h"
#include "pack_error.h"

namespace pack {

// folder_slot indexes this cabinet's folders_. CloseCabinet replaces it with a continuation code
// when from_prev is set or the file's data runs past the cabinet's end.
struct CabWriter::Entry {  // one CFFILE of the open cabinet
  std::string name;
  FileStamp stamp;
  // Uncompressed offset within the folder; an entry relisted in the next cabinet keeps the same
  // value.
  std::uint64_t start = 0;
  std::uint64_t size = 0;
  std::size_t folder_slot = 0;
  // Set only on the entries NextCabinet relists in slot 0 of a continuing cabinet.
  bool from_prev = false;
};

struct CabWriter::FolderSlot {  // one CFFOLDER of the open cabinet
  // Compared with folderId_ to tell whether the open folder already has a slot in this cabinet.
  std::uint64_t folder_id = 0;
  std::uint64_t data_offset = 0;  // within the spooled data blocks
  // Counts the CFDATA records written here; each piece of a split block counts once.
  std::uint32_t blocks = 0;
  std::uint64_t end_offset = 0;  // folder offset after its last block in this cabinet
};

// Kept in folder order. FinishBlock drops entries only from the front, and NextCabinet relists
// those still running on.
struct CabWriter::PendingFile {  // a file whose data is not all in blocks yet
  std::string name;
  FileStamp stamp;
  std::uint64_t start = 0;
  std::uint64_t size = 0;
  // Set when the block holding the file's first byte is flushed, not when AddFile reads it.
  bool registered = false;  // has an entry in a cabinet
};

namespace {

// One CFFILE record is 16 fixed bytes plus the name and its terminator, e.g. 22 bytes for a
// five-byte name.
std::size_t EntryBytes(const std::string& name) {
  return cab::kFileFixedSize + name.size() + 1;
}

// Rejects empty names, names over 255 bytes and any byte below 0x20; bytes from 0x80 up are not
// checked.
void CheckStoredName(const std::string& name, const char* what) {
  if (name.empty()) throw PackError(std::string("empty ") + what + " name");
  if (name.size() > cab::kMaxNameBytes)
    throw PackError(std::string(what) + " name longer than 255 bytes: '" + name + "'");
  for (unsigned char c : name)
    if (c < 0x20)
      throw PackError(std::string(what) + " name with a control character: '" + name + "'");
}

void PutName(std::string& out, const std::string& name) {
  out += name;
  out.push_back('\0');
}

}  // namespace

// Both name callbacks are used for every cabinet, so both are required. A nonzero limit must be at
// least kMinSplitSize (49152 bytes), and larger limits are cut to 0x7FFFFFFF. Cabinet 1 is opened
// at once, so its spool exists from construction.
CabWriter::CabWriter(CabSetOptions options) : options_(std::move(options)), encoder_(9) {
  if (!options_.cabinet_name || !options_.disk_name)
    throw PackError("cabinet writer needs cabinet and disk names");
  if (options_.max_cabinet_size != 0 && options_.max_cabinet_size < kMinSplitSize)
    throw PackError("cabinet size limit " + std::to_string(options_.max_cabinet_size) +
                    " is below the smallest usable size of " + std::to_string(kMinSplitSize) +
                    " bytes");
  if (options_.max_cabinet_size > cab::kMaxCabinetSize)
    options_.max_cabinet_size = cab::kMaxCabinetSize;
  block_.reserve(cab::kBlockSize);
  OpenCabinet();
}

// Removes the spool of a cabinet that CloseCabinet never wrote, as when Finish was not reached.
// The OutFile is released before the removal, and removal errors are ignored.
CabWriter::~CabWriter() {
  if (spool_) {
    const auto path = spool_->Path();
    spool_.reset();
    std::error_code ec;
    std::filesystem::remove(path, ec);
  }
}

std::filesystem::path CabWriter::CabinetPath(int index) const {
  return options_.folder / options_.cabinet_name(index);
}

// Checks every name this cabinet's header may hold: its own and, when a limit is set, the next
// cabinet's, which a split would name. It then starts a spool named after the cabinet plus
// ".blocks" and clears the per-cabinet counts.
void CabWriter::OpenCabinet() {
  const std::string name = options_.cabinet_name(cabIndex_);
  CheckStoredName(name, "cabinet");
  CheckStoredName(options_.disk_name(cabIndex_), "disk");
  if (options_.max_cabinet_size != 0) {
    CheckStoredName(options_.cabinet_name(cabIndex_ + 1), "cabinet");
    CheckStoredName(options_.disk_name(cabIndex_ + 1), "disk");
  }
  // The header stores cabIndex_ - 1 in 16 bits.
  if (cabIndex_ > 0xFFFF) throw PackError("more than 65535 cabinets in one set");
  spool_ = std::make_unique<OutFile>(options_.folder / (name + ".blocks"));
  entries_.clear();
  folders_.clear();
  entryBytes_ = 0;
  dataBytes_ = 0;
}

// Example: cabinet 2 of a limited set whose neighbours are named like "a1.cab" on disk "d1" takes
// 36 + (7 + 3) + (7 + 3) = 56 bytes.
std::uint64_t CabWriter::HeaderBytes(bool with_next) const {
  std::uint64_t size = cab::kHeaderSize;
  if (cabIndex_ > 1)
    size += options_.cabinet_name(cabIndex_ - 1).size() + 1 +
            options_.disk_name(cabIndex_ - 1).size() + 1;
  if (with_next)
    size += options_.cabinet_name(cabIndex_ + 1).size() + 1 +
            options_.disk_name(cabIndex_ + 1).size() + 1;
  return size;
}

std::uint64_t CabWriter::CurrentSize() const {
  // A limited set reserves room for the next-cabinet names it may still need.
  return HeaderBytes(options_.max_cabinet_size != 0) + folders_.size() * cab::kFolderSize +
         entryBytes_ + dataBytes_;
}

// A folder gets a slot here only when its first block in this cabinet is flushed, so an open
// folder can still lack one.
bool CabWriter::FolderInCabinet() const {
  return !folders_.empty() && folders_.back().folder_id == folderId_;
}

// Ids only grow, so a slot of an earlier folder never matches folderId_. Clearing the encoder
// history compresses the folder's first block without a dictionary.
void CabWriter::OpenFolder() {
  ++folderId_;
  folderOpen_ = true;
  folderFirstCab_ = cabIndex_;
  folderOffset_ = 0;
  flushedOffset_ = 0;
  block_.clear();
  pending_.clear();
  encoder_.Reset();
}

// Flushes the buffered block as the folder's last. An empty final flush still runs when
// unregistered files remain; with the block empty these can only be zero-length files at the end
// of the flushed data, and the flush gives them entries.
void CabWriter::CloseFolder() {
  if (!folderOpen_) return;
  bool unregistered = false;
  for (const auto& file : pending_) unregistered |= !file.registered;
  if (!block_.empty() || unregistered) {
    if (block_.empty() && !FolderInCabinet()) {
      // Only empty files remain and the folder's data all lies in earlier
      // cabinets: give them a folder of their own rather than a continuation
      // that would hold no data.
      ++folderId_;
      flushedOffset_ = folderOffset_ = 0;
      for (auto& file : pending_) file.start = 0;
    }
    FlushBlock(true);
  }
  folderOpen_ = false;
  pending_.clear();
}

void CabWriter::NewFolder() {
  CloseFolder();
}

// Before reading, the open folder is closed if it began in an earlier cabinet, if the file would
// push folder offsets past 32 bits, or if the file could need more blocks than the folder's slot
// has left. The size is taken before opening, and reading must yield exactly that many bytes.
void CabWriter::AddFile(const std::filesystem::path& source, const std::string& name,
                        const FileStamp& stamp) {
  if (finished_) throw PackError("cabinet set already finished");
  CheckStoredName(name, "member");
  std::error_code ec;
  const std::uintmax_t size = std::filesystem::file_size(source, ec);
  if (ec) throw PackError("cannot read '" + source.string() + "': " + ec.message());
  if (size > std::numeric_limits<std::uint32_t>::max())
    throw PackError("'" + source.string() + "' is larger than a cabinet entry can describe (4 GB)");

  // A folder that already spilled into a later cabinet is ended, so that
  // continued folders only ever hold the files that span the boundary.
  if (folderOpen_ && folderFirstCab_ != cabIndex_) CloseFolder();
  // Folder offsets are 32-bit and a folder holds at most 65535 blocks.
  if (folderOpen_ && folderOffset_ + size > std::numeric_limits<std::uint32_t>::max())
    CloseFolder();
  // Estimates the blocks needed as the buffered plus new bytes over 32768, plus one. E.g. 65534
  // blocks written, 100 bytes buffered and a 40000-byte file give 65534 + 1 + 1 = 65536, so the
  // folder closes.
  if (folderOpen_ && FolderInCabinet() &&
      folders_.back().blocks + (block_.size() + size) / cab::kBlockSize + 1 >
          cab::kMaxBlocksPerFolder)
    CloseFolder();
  if (!folderOpen_) OpenFolder();

  errno = 0;
  std::FILE* in = std::fopen(source.string().c_str(), "rb");
  if (in == nullptr)
    throw PackError("cannot read '" + source.string() + "': " + std::strerror(errno));
  // The file starts at the folder offset before its bytes; a zero-length file gets the offset
  // where the next file would begin.
  pending_.push_back(PendingFile{name, stamp, folderOffset_, size, false});
  std::uint64_t remaining = size;
  try {
    while (remaining > 0) {
      const std::size_t room = cab::kBlockSize - block_.size();
      const std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(room, remaining));
      const std::size_t old = block_.size();
      block_.resize(old + want);
      const std::size_t got = std::fread(block_.data() + old, 1, want, in);
      if (got != want) {
        const bool failed = std::ferror(in) != 0;
        throw PackError("cannot read '" + source.string() + "': " +
                        (failed ? std::strerror(errno) : "the file became shorter while packing"));
      }
      remaining -= want;
      folderOffset_ += want;
      // A full block is flushed as not last; a partial one waits in block_ for the next file or
      // for CloseFolder.
      if (block_.size() == cab::kBlockSize) FlushBlock(false);
    }
    // Any byte after the expected size means the file grew after file_size was read.
    if (std::fgetc(in) != EOF)
      throw PackError("cannot read '" + source.string() + "': the file grew while packing");
  } catch (...) {
    std::fclose(in);
    throw;
  }
  std::fclose(in);
}

// An empty block yields an empty packed_, which FlushBlock writes as no record; stored mode copies
// the bytes unchanged.
void CabWriter::Compress() {
  if (block_.empty()) {
    packed_.clear();
  } else if (options_.compression == CabCompression::kMsZip) {
    encoder_.EncodeBlock(block_.data(), block_.size(), packed_);
  } else {
    packed_.assign(reinterpret_cast<const char*>(block_.data()), block_.size());
  }
  // The CFDATA compressed-size field is 16 bits.
  if (packed_.size() > 0xFFFF) throw PackError("compressed block does not fit a data record");
}

// Writes one CFDATA record to the spool for packed_ bytes [from, from + size): checksum,
// compressed size, uncompressed size, then the bytes. The checksum covers the piece with its own
// sizes, so each piece of a split block checks on its own. It counts against the last folder slot.
void CabWriter::WritePiece(std::size_t from, std::size_t size, std::uint16_t uncompressed) {
  FolderSlot& slot = folders_.back();
  if (slot.blocks >= cab::kMaxBlocksPerFolder) throw PackError("too many data blocks in a folder");
  const auto* data = reinterpret_cast<const std::uint8_t*>(packed_.data()) + from;
  std::string header;
  cab::PutU32(header, cab::DataBlockChecksum(data, static_cast<std::uint16_t>(size), uncompressed));
  cab::PutU16(header, static_cast<std::uint16_t>(size));
  cab::PutU16(header, uncompressed);
  spool_->Write(header);
  spool_->Write(data, size);
  dataBytes_ += cab::kDataHeaderSize + size;
  ++slot.blocks;
}

// A new slot records where the folder's records begin in the spool and the folder offset flushed
// so far.
void CabWriter::EnsureFolderSlot() {
  if (FolderInCabinet()) return;
  if (folders_.size() >= cab::kMaxFoldersPerCabinet)
    throw PackError("too many folders in one cabinet");
  folders_.push_back(FolderSlot{folderId_, dataBytes_, 0, flushedOffset_});
}

// Lists, in the last folder slot, the unregistered files whose first byte lies before block_end. A
// file starting exactly at block_end waits for the next block unless this is the folder's last;
// e.g. with block_end 65536, an empty file at 65536 is listed only by the final flush.
void CabWriter::RegisterStartingFiles(std::uint64_t block_end, bool last_of_folder) {
  for (auto& file : pending_) {
    if (file.registered) continue;
    if (file.start < block_end || (last_of_folder && file.start <= block_end)) {
      if (entries_.size() >= cab::kMaxFilesPerCabinet)
        throw PackError("more than 65535 files in one cabinet");
      entries_.push_back(
          Entry{file.name, file.stamp, file.start, file.size, folders_.size() - 1, false});
      entryBytes_ += EntryBytes(file.name);
      file.registered = true;
    }
  }
}

// Writes the open cabinet with a link to the next one, then opens the next.
void CabWriter::NextCabinet(bool folder_continues) {
  CloseCabinet(true, folder_continues);
  ++cabIndex_;
  OpenCabinet();
  if (!folder_continues) return;
  // The folder goes on here: its first slot is the continuation, and every
  // file with data still to come is listed again as continued.
  folders_.push_back(FolderSlot{folderId_, 0, 0, flushedOffset_});
  for (const auto& file : pending_) {
    // Skips files not yet listed, which RegisterStartingFiles handles later, and files whose data
    // lies wholly in flushed blocks. flushedOffset_ has not yet passed a block being split, so
    // files ending inside that block are relisted.
    if (!file.registered || file.start + file.size <= flushedOffset_) continue;
    if (entries_.size() >= cab::kMaxFilesPerCabinet)
      throw PackError("more than 65535 files in one cabinet");
    entries_.push_back(Entry{file.name, file.stamp, file.start, file.size, 0, true});
    entryBytes_ += EntryBytes(file.name);
  }
}

void CabWriter::RestartFolderAtBlock() {
  // Nothing before this block is still needed, so the block can open a new
  // folder of its own: compress it again without the old history.
  const std::uint64_t base = flushedOffset_;
  // Example: with 98304 bytes flushed and 100000 read, a pending file at 98304 now starts at 0 and
  // folderOffset_ becomes 1696. Because the new folder begins in this cabinet, AddFile will not
  // close it as spilled.
  ++folderId_;
  folderFirstCab_ = cabIndex_;
  folderOffset_ -= base;
  flushedOffset_ = 0;
  for (auto& file : pending_) file.start -= base;
  encoder_.Reset();
  Compress();
}

// Compresses the buffered block and works out what it adds: new file entries and perhaps a folder
// slot. It checks that against the single-cabinet bound or the split limit, then writes through
// EnsureFolderSlot, RegisterStartingFiles, WritePiece and FinishBlock.
void CabWriter::FlushBlock(bool last_of_folder) {
  Compress();
  const std::size_t size = block_.size();
  std::uint64_t block_end = flushedOffset_ + size;

  std::uint64_t new_entry_bytes = 0;
  for (const auto& file : pending_)
    if (!file.registered && (file.start < block_end || (last_of_folder && file.start <= block_end)))
      new_entry_bytes += EntryBytes(file.name);
  // An empty block, reached only as a folder's last, adds no CFDATA record.
  const std::uint64_t block_bytes = size > 0 ? cab::kDataHeaderSize + packed_.size() : 0;
  // Evaluated on each use because NextCabinet changes whether the folder has a slot here.
  auto slot_bytes = [&] { return FolderInCabinet() ? 0 : cab::kFolderSize; };

  if (options_.max_cabinet_size == 0) {
    if (CurrentSize() + block_bytes + new_entry_bytes + slot_bytes() > cab::kMaxCabinetSize)
      throw PackError("payload too large for a single cabinet (2 GB); use the split layout");
  } else {
    const std::uint64_t limit = options_.max_cabinet_size;
    // Recomputed on each call, since slots, entries, pieces and a new cabinet all change
    // CurrentSize.
    auto room = [&] { return limit - std::min(limit, CurrentSize()); };
    // A block that is not the folder's last must leave room for a piece of
    // the next one: a folder can only continue through a split block.
    const std::uint64_t keep = last_of_folder ? 0 : cab::kDataHeaderSize + 1;
    if (block_bytes + new_entry_bytes + slot_bytes() + keep > room()) {
      bool spans_in = false;  // a file already listed runs into this block
      for (const auto& file : pending_)
        spans_in |= file.registered && file.start + file.size > flushedOffset_;
      // The block moves to the next cabinet when it is empty, or when no listed file runs into it
      // and this cabinet already holds data. Otherwise it is split, so that a spanning file
      // continues.
      if (size == 0 || (!spans_in && dataBytes_ > 0)) {
        // Start afresh in the next cabinet: nothing needs to continue.
        if (dataBytes_ == 0 && entries_.empty())
          throw PackError("cabinet size limit " + std::to_string(limit) +
                          " is too small for the file entries of one data block");
        NextCabinet(false);
        RestartFolderAtBlock();
        block_end = flushedOffset_ + size;
      } else if (size > 0) {
        // New entries stay in this cabinet only if they fit together with a folder slot and a
        // one-byte piece. Otherwise they are written in the next cabinet, beside the continuation
        // slot.
        const bool entries_here =
            room() >= slot_bytes() + new_entry_bytes + cab::kDataHeaderSize + 1;
        const std::uint64_t reserved = slot_bytes() + (entries_here ? new_entry_bytes : 0);
        if (room() < reserved + cab::kDataHeaderSize + 1)
          throw PackError("cabinet size limit " + std::to_string(limit) +
                          " leaves no room to continue a data block");
        // At least one byte is held back for the next cabinet. Example: limit 49152, current size
        // 40000, no new slot and 30 bytes of entries give room 9152 and a piece of min(9152 - 30 -
        // 8, packed size - 1) = 9114 bytes.
        const std::size_t piece = static_cast<std::size_t>(
            std::min<std::uint64_t>(room() - reserved - cab::kDataHeaderSize, packed_.size() - 1));
        EnsureFolderSlot();
        if (entries_here) RegisterStartingFiles(block_end, last_of_folder);
        // The first piece carries no uncompressed size: the block goes on in
        // the next cabinet, and the files in it are complete only there.
        WritePiece(0, piece, 0);
        // The block is incomplete here, so this cabinet's data ends at the previous block's end.
        // CloseCabinet uses that to mark files continued to the next cabinet.
        folders_.back().end_offset = flushedOffset_;
        NextCabinet(true);
        // The rest of the block must fit the fresh cabinet, along with the new entries when they
        // did not fit before.
        const std::uint64_t rest = cab::kDataHeaderSize + (packed_.size() - piece);
        const std::uint64_t rest_entries = entries_here ? 0 : new_entry_bytes;
        if (rest + rest_entries > room())
          throw PackError("cabinet size limit " + std::to_string(limit) +
                          " is too small for the continued data block");
        RegisterStartingFiles(block_end, last_of_folder);
        WritePiece(piece, packed_.size() - piece, static_cast<std::uint16_t>(size));
        FinishBlock(block_end);
        return;
      }
      // Reached only after moving to a fresh cabinet, so failing here means the limit cannot hold
      // this block and its entries even in an otherwise empty cabinet.
      if (CurrentSize() + block_bytes + new_entry_bytes + slot_bytes() > limit)
        throw PackError("cabinet size limit " + std::to_string(limit) +
                        " is too small for a data block and its file entries");
    }
  }

  // The block fits as it stands, so it is written whole in the open cabinet.
  EnsureFolderSlot();
  RegisterStartingFiles(block_end, last_of_folder);
  if (size > 0) WritePiece(0, packed_.size(), static_cast<std::uint16_t>(size));
  FinishBlock(block_end);
}

// Files are dropped only from the front, once they are listed and fully flushed; a file still
// running on stays so that NextCabinet can relist it.
void CabWriter::FinishBlock(std::uint64_t block_end) {
  folders_.back().end_offset = block_end;
  flushedOffset_ = block_end;
  block_.clear();
  while (!pending_.empty() && pending_.front().registered &&
         pending_.front().start + pending_.front().size <= block_end)
    pending_.pop_front();
}

// Builds the header, CFFOLDER and CFFILE records in memory, writes them to the cabinet file and
// appends the spooled data after them. Spool offsets become absolute by adding data_start, the
// size of everything before the data.
void CabWriter::CloseCabinet(bool has_next, bool folder_continues) {
  spool_->Close();
  const std::filesystem::path spool_path = spool_->Path();

  const std::uint64_t header_bytes = HeaderBytes(has_next);
  const std::uint64_t folders_bytes = folders_.size() * cab::kFolderSize;
  const std::uint64_t data_start = header_bytes + folders_bytes + entryBytes_;
  const std::uint64_t total = data_start + dataBytes_;
  if (total > cab::kMaxCabinetSize) throw PackError("cabinet larger than 2 GB");

  std::string head;
  head.reserve(static_cast<std::size_t>(data_start));
  head += "MSCF";
  cab::PutU32(head, 0);
  cab::PutU32(head, static_cast<std::uint32_t>(total));
  cab::PutU32(head, 0);
  // Offset of the first CFFILE record.
  cab::PutU32(head, static_cast<std::uint32_t>(header_bytes + folders_bytes));
  cab::PutU32(head, 0);
  cab::PutU8(head, 3);  // format version 1.3
  cab::PutU8(head, 1);
  cab::PutU16(head, static_cast<std::uint16_t>(folders_.size()));
  cab::PutU16(head, static_cast<std::uint16_t>(entries_.size()));
  std::uint16_t flags = 0;
  if (cabIndex_ > 1) flags |= cab::kFlagPrevCabinet;
  if (has_next) flags |= cab::kFlagNextCabinet;
  cab::PutU16(head, flags);
  cab::PutU16(head, options_.set_id);
  // Index of the cabinet within the set, counted from 0.
  cab::PutU16(head, static_cast<std::uint16_t>(cabIndex_ - 1));
  if (cabIndex_ > 1) {
    PutName(head, options_.cabinet_name(cabIndex_ - 1));
    PutName(head, options_.disk_name(cabIndex_ - 1));
  }
  if (has_next) {
    PutName(head, options_.cabinet_name(cabIndex_ + 1));
    PutName(head, options_.disk_name(cabIndex_ + 1));
  }

  const std::uint16_t type =
      options_.compression == CabCompression::kMsZip ? cab::kCompressMsZip : cab::kCompressNone;
  for (const auto& folder : folders_) {
    cab::PutU32(head, static_cast<std::uint32_t>(data_start + folder.data_offset));
    cab::PutU16(head, static_cast<std::uint16_t>(folder.blocks));
    cab::PutU16(head, type);
  }

  const std::size_t last_slot = folders_.empty() ? 0 : folders_.size() - 1;
  const std::uint64_t cab_end = folders_.empty() ? 0 : folders_.back().end_offset;
  for (const auto& entry : entries_) {
    // A file continues to the next cabinet when the folder goes on, the file is in the last slot
    // and its data passes the cabinet's end. E.g. with cab_end 98304, a file at 90000 of 20000
    // bytes ends at 110000 and is marked 0xFFFE, or 0xFFFF if it was also relisted from the
    // previous cabinet.
    const bool to_next =
        folder_continues && entry.folder_slot == last_slot && entry.start + entry.size > cab_end;
    std::uint16_t folder = static_cast<std::uint16_t>(entry.folder_slot);
    if (entry.from_prev && to_next)
      folder = cab::kFolderContinuedPrevAndNext;
    else if (entry.from_prev)
      folder = cab::kFolderContinuedFromPrev;
    else if (to_next)
      folder = cab::kFolderContinuedToNext;
    cab::PutU32(head, static_cast<std::uint32_t>(entry.size));
    cab::PutU32(head, static_cast<std::uint32_t>(entry.start));
    cab::PutU16(head, folder);
    cab::PutU16(head, entry.stamp.date);
    cab::PutU16(head, entry.stamp.time);
    cab::PutU16(head, entry.stamp.attribs);
    PutName(head, entry.name);
  }

  // The cabinet file is written only now, after the spool is closed; the spool is then deleted and
  // the path kept for Finish.
  const std::filesystem::path path = CabinetPath(cabIndex_);
  OutFile out(path);
  out.Write(head);
  AppendFile(spool_path, out);
  out.Close();
  spool_.reset();
  std::error_code ec;
  std::filesystem::remove(spool_path, ec);
  written_.push_back(path);
}

// Repeated calls return the same list. Closing the folder flushes its last partial block and lists
// any remaining files, and the last cabinet is written without a next link. With no files added,
// one cabinet with no folders or entries is written.
std::vector<std::filesystem::path> CabWriter::Finish() {
  if (finished_) return written_;
  CloseFolder();
  CloseCabinet(false, false);
  finished_ = true;
  return written_;
}

}  // namespace pack
