// Writes a cabinet, or a set of cabinets split at a size limit, from files
// streamed off disk. Memory stays bounded by one data block plus the file
// entries of the open cabinet: data blocks are spooled beside the cabinet
// until its header and file entries are known.
#pragma once

#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "cab_write_mszip.h"
#include "file_stamp.h"

namespace pack {

class OutFile;

enum class CabCompression { kNone, kMsZip };

struct CabSetOptions {
  std::filesystem::path folder;                  // where the cabinets are written
  std::function<std::string(int)> cabinet_name;  // name of cabinet n, from 1
  std::function<std::string(int)> disk_name;     // name of the disk that holds cabinet n
  std::uint64_t max_cabinet_size = 0;            // 0: everything in one cabinet
  CabCompression compression = CabCompression::kMsZip;
  std::uint16_t set_id = 0;
};

class CabWriter {
 public:
  // Below this a cabinet could not hold its header, a full data block and a
  // file entry with a long name.
  static constexpr std::uint64_t kMinSplitSize = 48 * 1024;

  explicit CabWriter(CabSetOptions options);
  ~CabWriter();
  CabWriter(const CabWriter&) = delete;
  CabWriter& operator=(const CabWriter&) = delete;

  // Appends the file's bytes to the current folder under `name`.
  void AddFile(const std::filesystem::path& source, const std::string& name,
               const FileStamp& stamp);
  // Ends the current folder; the next file starts a new one.
  void NewFolder();
  // Writes the last cabinet and returns the paths of all cabinets in order.
  std::vector<std::filesystem::path> Finish();

 private:
  struct Entry;
  struct FolderSlot;
  struct PendingFile;

  void OpenFolder();
  void CloseFolder();
  void FlushBlock(bool last_of_folder);
  void Compress();
  void WritePiece(std::size_t from, std::size_t size, std::uint16_t uncompressed);
  void EnsureFolderSlot();
  void RegisterStartingFiles(std::uint64_t block_end, bool last_of_folder);
  void NextCabinet(bool folder_continues);
  void RestartFolderAtBlock();
  void FinishBlock(std::uint64_t block_end);
  void OpenCabinet();
  void CloseCabinet(bool has_next, bool folder_continues);
  std::uint64_t HeaderBytes(bool with_next) const;
  std::uint64_t CurrentSize() const;
  bool FolderInCabinet() const;
  std::filesystem::path CabinetPath(int index) const;

  CabSetOptions options_;
  cab::MsZipEncoder encoder_;
  std::vector<std::filesystem::path> written_;
  bool finished_ = false;

  // The open cabinet.
  int cabIndex_ = 1;
  std::unique_ptr<OutFile> spool_;
  std::vector<Entry> entries_;
  std::vector<FolderSlot> folders_;
  std::uint64_t entryBytes_ = 0;
  std::uint64_t dataBytes_ = 0;

  // The open folder; offsets count uncompressed bytes from its start, across
  // cabinets when it continues.
  bool folderOpen_ = false;
  std::uint64_t folderId_ = 0;
  int folderFirstCab_ = 0;
  std::uint64_t folderOffset_ = 0;
  std::uint64_t flushedOffset_ = 0;
  std::vector<std::uint8_t> block_;
  std::string packed_;
  std::deque<PendingFile> pending_;
};

}  // namespace pack
