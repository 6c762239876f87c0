/*
 * Runs one extraction on the worker thread. It checks the destination folder, creates a cabinet
 * reader over a file table of its own, confirms the first cabinet's header, then copies the set
 * through an ExtractSession that handles the reader's notifications. The file table is both the
 * reader's I/O and the session's way to create files, so it must outlive the reader and the
 * session. Each early stop returns a WorkerResult with its own status. After a copy, the result
 * carries the files done, the progress range, the reason for a failure and any exception a prompt
 * raised, for the caller to rethrow.
 */
#include "archive/compress_worker.h"

#include <memory>
#include <set>
#include <string>

#include "archive/extract_files.h"
#include "archive/extract_names.h"
#include "archive/extract_prompts.h"
#include "archive/extract_session.h"
#include "archive/fdi.h"
#include "platform/windows_text.h"

namespace archive {
namespace {

// Destroys the reader on every early return; on success Run releases it and calls FDIDestroy
// itself to read its result.
struct FdiDeleter {
  void operator()(FdiContext* fdi) const { FDIDestroy(fdi); }
};
using FdiPtr = std::unique_ptr<FdiContext, FdiDeleter>;

class Worker {
 public:
  Worker(const CompressServices& services, const CompressMedia& media, ExtractProgress* progress,
         UninstallRecorder* engine, int fileTotal)
      : services_(services),
        media_(media),
        progress_(progress),
        engine_(engine),
        fileTotal_(fileTotal) {}

  WorkerResult Run();

 private:
  void Log(const char* checkpoint) const {
    if (services_.logEvent) services_.logEvent(checkpoint);
  }
  // A folder carrying the cabinet's name does not count, so the prompt loop keeps asking.
  bool IsCabinetFile(const std::string& path) const {
    return services_.files.Exists(path) && !services_.files.IsDirectory(path);
  }
  bool CopySet(FdiContext* fdi, ExtractSession& session, const std::string& name,
               const std::string& folder);

  const CompressServices& services_;
  const CompressMedia& media_;
  ExtractProgress* progress_;
  UninstallRecorder* engine_;
  int fileTotal_;
};

WorkerResult Worker::Run() {
  WorkerResult result;
  // Set first so that results of early failures still hand back the range the run came in with.
  result.fileTotal = fileTotal_;
  Log("CompactFilesTH1");
  ExtractTarget target;
  target.destination = media_.DestinationFolder();
  target.splitBuild = media_.IsSplitBuild();
  target.progress = progress_;
  target.engine = engine_;
  target.fileTotal = fileTotal_;
  const std::string cabinetPath = media_.CabinetPath();
  // The folder has a fixed room; a longer one would be cut short and the
  // files would land somewhere else.
  if (target.destination.empty() || target.destination.size() > kMaxDestinationFolder) {
    result.status = kCompressCopyFailed;
    return result;
  }

  // Declared before the reader, which uses it until it is destroyed.
  ExtractFileTable table(services_.files);

  Log("CompactFilesTH2");
  FdiErrorRecord error;
  FdiPtr fdi(FDICreate(table, kFdiCpu80386, &error));
  if (!fdi) {
    result.status = kCompressNoReader;
    return result;
  }

  Log("CompactFilesTH3");
  // The handle is opened only to test the header and is closed on both paths; FDICopy later opens
  // the cabinet again by name.
  intptr_t handle = table.OpenForReading(cabinetPath);
  if (handle == -1) {
    result.status = kCompressCannotOpen;
    return result;
  }

  Log("CompactFilesTH4");
  FdiCabinetInfo info;
  if (!FDIIsCabinet(fdi.get(), handle, &info)) {
    table.Close(handle);
    result.status = kCompressNotCabinet;
    return result;
  }

  Log("CompactFilesTH5");
  table.Close(handle);
  const size_t slash = cabinetPath.rfind('\\');
  const std::string folder = slash == std::string::npos ? "" : cabinetPath.substr(0, slash + 1);
  const std::string name = slash == std::string::npos ? cabinetPath : cabinetPath.substr(slash + 1);

  Log("CompactFilesTH6");
  ExtractSession session(services_, table, target);
  bool copied = CopySet(fdi.get(), session, name, folder);
  // Every file is on disk, or known not to be, before the copy is called
  // done.
  const bool written = table.FinishWrites();
  copied = copied && written;
  // When a write behind failed, the session has counted files it merely handed to the table, so
  // the count of files actually created behind is reported instead.
  result.filesDone = written ? session.FilesDone() : table.FilesCreatedBehind();
  result.fileTotal = session.FileTotal();
  // The exception kept by the session is moved into the result as an exception_ptr so that it can
  // cross back to the calling thread.
  try {
    session.RethrowFailure();
  } catch (...) {
    result.failure = std::current_exception();
  }
  if (!copied) {
    result.status = kCompressCopyFailed;
    // The first known reason wins: an entry's problem, then a failed write behind, then the
    // reader's error code, else empty.
    result.problem = !session.Problem().empty()    ? session.Problem()
                     : !written                    ? table.WriteProblem()
                     : error.code != kFdiErrorNone ? FdiErrorText(error.code)
                                                   : std::string();
    return result;
  }
  Log("CompactFilesTH7");
  // release() hands the reader to FDIDestroy, so the deleter does not destroy it a second time.
  if (FDIDestroy(fdi.release())) {
    Log("CompactFilesTH8");
  } else {
    result.status = kCompressCannotDestroy;
  }
  return result;
}

// The first FDICopy follows the set on its own only while a folder spans cabinets; the loop then
// opens each further cabinet the last one names, until one names none. Any exception is kept in
// the session and reported as a failed copy.
bool Worker::CopySet(FdiContext* fdi, ExtractSession& session, const std::string& name,
                     const std::string& folder) {
  try {
    if (!FDICopy(fdi, name.c_str(), folder.c_str(), 0, &ExtractSession::Notify, nullptr,
                 &session)) {
      return false;
    }
    // A copy follows the set only while a folder's data runs on into the
    // next cabinet. When a cabinet of the set ends on a file boundary, the
    // files of the cabinets after it still belong to the payload.
    std::set<std::string> seen = {platform::FoldName(name)};
    // NextCabinet is rewritten by each cabinet-info notification, so it always names the cabinet
    // after the last one opened.
    while (!session.NextCabinet().empty()) {
      const std::string next = session.NextCabinet();
      const std::string nextDisk = session.NextDisk();
      const std::string nextFolder = session.CabinetFolder();
      // Refuses names with folder parts and any name already opened; names are compared after
      // platform::FoldName, so cabinets that name each other in a loop end the copy instead of
      // running on.
      if (!IsPlainCabinetName(next) || !seen.insert(platform::FoldName(next)).second) return false;
      // Prompts until a file is there; false as soon as nobody can answer.
      while (!IsCabinetFile(nextFolder + next))
        if (!AskForNextDisk(services_, nextDisk, nextFolder, next)) return false;
      // The session refuses the next cabinet unless it has the same set id and the following
      // index; the uint16_t cast wraps 65535 to 0.
      session.ExpectCabinet(session.SetId(), static_cast<uint16_t>(session.CabinetIndex() + 1));
      if (!FDICopy(fdi, next.c_str(), nextFolder.c_str(), 0, &ExtractSession::Notify, nullptr,
                   &session)) {
        return false;
      }
    }
    return true;
  } catch (...) {
    session.KeepFailure(std::current_exception());
    return false;
  }
}

}  // namespace

// The worker lives for this call only, so the references it holds need last no longer than the
// call.
WorkerResult RunExtraction(const CompressServices& services, const CompressMedia& media,
                           ExtractProgress* progress, UninstallRecorder* engine, int fileTotal) {
  return Worker(services, media, progress, engine, fileTotal).Run();
}

}  // namespace archive
