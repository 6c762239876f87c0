#include "archive/extract_session.h"

#include <utility>

#include "archive/extract_dos_time.h"
#include "archive/extract_names.h"
#include "archive/extract_prompts.h"

namespace archive {
namespace {

// The attribute bits a created file may take from its entry: read-only,
// hidden, system and archive; never "run after extraction".
constexpr uint32_t kKeptAttributes = 0x27;

std::string Text(const char* text) {
  return text == nullptr ? std::string() : std::string(text);
}

}  // namespace

intptr_t ExtractSession::Notify(FdiNotificationType type, FdiNotification* notification) {
  auto* session = static_cast<ExtractSession*>(notification->pv);
  try {
    return session->Handle(type, *notification);
  } catch (...) {
    // The reader is plain C-style code: nothing may unwind through it.
    session->failure_ = std::current_exception();
    return -1;
  }
}

void ExtractSession::RethrowFailure() {
  if (failure_) std::rethrow_exception(std::exchange(failure_, nullptr));
}

void ExtractSession::ExpectCabinet(uint16_t setId, uint16_t index) {
  expecting_ = true;
  expectedSetId_ = setId;
  expectedIndex_ = index;
}

intptr_t ExtractSession::Handle(FdiNotificationType type, FdiNotification& n) {
  switch (type) {
    case kFdintCabinetInfo:
      return OnCabinetInfo(n);
    case kFdintEnumerate:
      return OnEnumerate(n);
    case kFdintCopyFile:
      return OnCopyFile(n);
    case kFdintCloseFileInfo:
      return OnCloseFile(n);
    case kFdintNextCabinet:
      return OnNextCabinet(n);
    case kFdintPartialFile:  // begun in an earlier cabinet: skipped
    default:
      return 0;
  }
}

intptr_t ExtractSession::OnCabinetInfo(const FdiNotification& n) {
  nextCabinet_ = Text(n.psz1);
  nextDisk_ = Text(n.psz2);
  cabinetFolder_ = Text(n.psz3);
  setId_ = n.setID;
  cabinetIndex_ = n.iCabinet;
  if (expecting_) {
    expecting_ = false;
    if (n.setID != expectedSetId_ || n.iCabinet != expectedIndex_) return -1;
  }
  return 0;
}

intptr_t ExtractSession::OnEnumerate(const FdiNotification& n) {
  if (fileTotal_ != -1) return 0;
  const int total = n.iFolder;
  fileTotal_ = total;
  steps_ = ProgressSteps(total);
  if (target_.progress != nullptr) {
    ExtractProgress* progress = target_.progress;
    services_.ui.Send([progress, total] { progress->SetRange(0, total); });
  }
  return 0;
}

intptr_t ExtractSession::OnCopyFile(const FdiNotification& n) {
  // Only the last component of the stored name is used, so nothing is
  // written outside the destination folder whatever the cabinet holds.
  const std::string name = ExtractedFileName(Text(n.psz1));
  if (name.empty()) {
    problem_ = "the name '" + Text(n.psz1) + "' cannot be created on Windows";
    return -1;
  }
  const std::string path = target_.destination + name;
  // Recorded before the file exists, so that a half-done installation can
  // still be removed.
  if (target_.splitBuild && target_.engine != nullptr) target_.engine->LogUninstall("FILE", path);
  // The run folder holds only what this extraction names; a split build
  // writes into the installation folder, where other files may lie.
  intptr_t handle = table_.CreateForWriting(path, !target_.splitBuild);
  if (handle == -1) {
    // A file written behind may have failed before this one was asked for.
    const std::string behind = table_.WriteProblem();
    problem_ = behind.empty() ? "cannot create " + path : behind;
    return -1;
  }
  const int done = ++filesDone_;
  // Each report waits for the user-interface thread: the bar moves in
  // steps, not with every file.
  if (target_.progress != nullptr && steps_.Due(done)) {
    ExtractProgress* progress = target_.progress;
    services_.ui.Send([progress, done] { progress->SetPosition(done); });
  }
  return handle;
}

intptr_t ExtractSession::OnCloseFile(const FdiNotification& n) {
  // The stamp goes on the file as created, not on the entry's stored name.
  if (table_.PathOf(n.hf).empty()) {
    table_.Close(n.hf);
    return 0;
  }
  platform::FileTime stamp;
  const bool stamped = StampOf(n.date, n.time, &stamp);
  const uint32_t attributes = n.attribs & kKeptAttributes;
  // False: not written whole.
  return table_.FinishWritten(n.hf, stamped ? &stamp : nullptr,
                              attributes != 0 ? attributes : platform::kAttrNormal)
             ? 1
             : 0;
}

bool ExtractSession::StampOf(uint16_t date, uint16_t time, platform::FileTime* utc) const {
  platform::FileTime local;
  if (!DosStampToFileTime(date, time, &local)) return false;
  *utc = local;
  return !services_.localToUtc || services_.localToUtc(local, utc);
}

intptr_t ExtractSession::OnNextCabinet(const FdiNotification& n) {
  const std::string cabinet = Text(n.psz1);
  const std::string folder = Text(n.psz3);
  // A set is looked for in one folder; a name with folder parts is refused.
  if (!IsPlainCabinetName(cabinet)) return -1;
  const std::string path = folder + cabinet;
  const bool present = services_.files.Exists(path) && !services_.files.IsDirectory(path);
  // There but refused (another set, damaged): asking again cannot help.
  if (present && n.fdie != kFdiErrorNone && n.fdie != kFdiErrorCabinetNotFound) return -1;
  if ((!present || n.fdie == kFdiErrorCabinetNotFound) &&
      !AskForNextDisk(services_, Text(n.psz2), folder, cabinet))
    return -1;  // nobody can insert the disk
  return 0;
}

}  // namespace archive
