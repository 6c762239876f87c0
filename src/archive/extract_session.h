// The reader's notification handler for one extraction: creates each entry
// inside the destination folder, stamps it, reports progress and asks for the
// next disk of a set.
#pragma once

#include <cstdint>
#include <exception>
#include <string>

#include "archive/compress_services.h"
#include "archive/extract_files.h"
#include "archive/extract_progress.h"
#include "archive/extract_uninstall.h"
#include "archive/fdi.h"
#include "archive/progress_steps.h"

namespace archive {

struct ExtractTarget {
  std::string destination;  // ends with a backslash
  bool splitBuild = false;  // record every created file as "FILE=" + path
  ExtractProgress* progress = nullptr;
  UninstallRecorder* engine = nullptr;
  // The progress range an earlier extraction by the same CCompress set; -1
  // when none did. The first extraction sets it and later ones keep it.
  int fileTotal = -1;
};

class ExtractSession {
 public:
  ExtractSession(const CompressServices& services, ExtractFileTable& table, ExtractTarget target)
      : services_(services),
        table_(table),
        target_(std::move(target)),
        fileTotal_(target_.fileTotal),
        steps_(fileTotal_ < 0 ? 0 : fileTotal_) {}

  // The FdiNotify callback; the session is the copy's context. Never throws:
  // whatever a step throws is kept for Rethrow and the copy is aborted.
  static intptr_t Notify(FdiNotificationType type, FdiNotification* notification);

  int FilesDone() const { return filesDone_; }
  // Why an entry stopped the copy ("" when no entry did): for the run's log.
  const std::string& Problem() const { return problem_; }
  // The run's progress range after this extraction; -1 while still unset.
  int FileTotal() const { return fileTotal_; }
  bool Failed() const { return failure_ != nullptr; }
  void KeepFailure(std::exception_ptr failure) { failure_ = failure; }
  void RethrowFailure();

  // The last cabinet opened: its folder and the next cabinet it names.
  const std::string& CabinetFolder() const { return cabinetFolder_; }
  const std::string& NextCabinet() const { return nextCabinet_; }
  const std::string& NextDisk() const { return nextDisk_; }
  uint16_t SetId() const { return setId_; }
  uint16_t CabinetIndex() const { return cabinetIndex_; }
  // The next cabinet opened must be this one of the set, else the copy fails.
  void ExpectCabinet(uint16_t setId, uint16_t index);

 private:
  intptr_t Handle(FdiNotificationType type, FdiNotification& n);
  intptr_t OnCabinetInfo(const FdiNotification& n);
  intptr_t OnEnumerate(const FdiNotification& n);
  intptr_t OnCopyFile(const FdiNotification& n);
  intptr_t OnCloseFile(const FdiNotification& n);
  intptr_t OnNextCabinet(const FdiNotification& n);
  // The entry's DOS stamp as the file system's time; false when it has none.
  bool StampOf(uint16_t date, uint16_t time, platform::FileTime* utc) const;

  const CompressServices& services_;
  ExtractFileTable& table_;
  ExtractTarget target_;
  int filesDone_ = 0;
  int fileTotal_;
  ProgressSteps steps_;
  std::exception_ptr failure_;
  std::string problem_;
  std::string cabinetFolder_;
  std::string nextCabinet_;
  std::string nextDisk_;
  uint16_t setId_ = 0;
  uint16_t cabinetIndex_ = 0;
  bool expecting_ = false;
  uint16_t expectedSetId_ = 0;
  uint16_t expectedIndex_ = 0;
};

}  // namespace archive
