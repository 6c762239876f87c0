// The copy pass: every record of the file list copied from the extracted
// payload to its destination, with its options, attributes, fonts and
// self-registration. Only a file the pass wrote is logged for the
// uninstaller: one it skipped or failed to write may be the user's or another
// product's, and the removal would delete it.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/action_context.h"
#include "engine/file_list.h"
#include "engine/registro.h"
#include "web/download.h"

namespace engine {

// kCopyNotWritten: the pass goes on, but the destination was not written
// (the user ignored the failure), so it is not the installation's file.
enum CopyResult : int { kCopyAbort = 0, kCopyGoOn = 1, kCopyNotWritten = 2 };

// What the pass needs from the engine besides the action context.
struct FileCopyHooks {
  std::function<void(int index)> reportProgress;
  // The user cancelled the setup meanwhile.
  std::function<bool()> userCancelled;
  // False when the Minimal setup type is chosen and the feature is not in
  // its list.
  std::function<bool(const std::string& feature)> inChosenSetupType;
  // The message-only error box: a vital file could not be installed.
  std::function<void(const std::string& message)> showAbortMessage;
  // Called before returning an abort: temporary files and the abort flag.
  std::function<void()> onAbort;
  // Downloads a web record's address (its source line) to the destination;
  // none fails every web record.
  std::function<web::DownloadResult(const std::string& sourceLine, const std::string& destination)>
      downloadFile;
  // The source folder goes after the run and nothing reads it meanwhile: a
  // file may be moved into place rather than copied, where that leaves the
  // same file (see MovesIntoPlace).
  bool takeSources = false;
};

// Registry key of the installed fonts, under HKEY_LOCAL_MACHINE.
extern const char kFontsKey[];
// The largest file whose text is macro-expanded (option 256).
constexpr size_t kMaxExpandedFile = 64u << 20;

// One pass over the list; kCopyAbort when the user cancelled, a vital file
// failed or the question was answered Abort.
int CopyFiles(ActionContext& context, CRegistro& registro, const std::vector<FileRecord>& records,
              const FileCopyHooks& hooks);

// Copies one file over whatever is there, asking what to do on failure;
// kCopyGoOn only when the destination was written. With `mayMove`, a
// destination that does not exist yet is made by moving the source there
// when the file system can (same volume); otherwise it is copied.
int CopyFileWithOverwrite(ActionContext& context, CRegistro& registro, const std::string& source,
                          const std::string& destination, bool vital, const FileCopyHooks& hooks,
                          bool mayMove = false);

// Whether a record's file may be moved rather than copied when the pass may
// take its sources: not when its text is rewritten first (the rewritten
// copy is installed, the source stays) nor for a font, which is registered
// from a copy.
bool MovesIntoPlace(int options, const std::string& destination);

// "Destination Computer\" removed, a backslash added, the name appended,
// all macro-expanded.
std::string DestinationOf(const ActionContext& context, const FileRecord& record);

}  // namespace engine
