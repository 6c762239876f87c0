/*
 * Copies each file record from the extracted payload to its macro-expanded destination, or
 * downloads it when its source line is a web address. After the copy it logs the file for the
 * uninstaller, runs self-registration and sets attributes from the record's options. CopyFiles
 * drives the pass. CopyFileWithOverwrite and InstallWebFile each loop until a write succeeds or
 * AskAfterFailure turns the failure into an ignore or an abort. Macro expansion writes a separate
 * copy before the copy step, and a font destination is registered after its copy. Every abort path
 * calls the onAbort hook, when set, before kCopyAbort is returned.
 */
#include "engine/file_copy.h"

#include <fstream>
#include <iterator>

#include "engine/os_name.h"
#include "engine/web_file.h"

namespace engine {

// InstallFont writes each installed font here, with its file name as both the value name and the
// data.
const char kFontsKey[] = "SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\Fonts\\";

namespace {

const char kDestinationPrefix[] = "Destination Computer\\";

// Searches again from the start after each erase, so text joined across an erased piece is caught
// too: erasing "ab" from "aabb" leaves "ab", then "".
void RemoveAll(std::string& text, const std::string& what) {
  for (size_t at; (at = text.find(what)) != std::string::npos;) text.erase(at, what.size());
}

std::string NameOf(const std::string& path) {
  const size_t slash = path.rfind('\\');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Writes the file's text with its macros expanded beside it, under the
// source name plus "2"; that copy is then installed instead.
std::string ExpandFileText(ActionContext& context, const std::string& source) {
  platform::Files& files = context.platform.files;
  // The file is opened at its end so that tellg gives the size in one step. A file that cannot be
  // opened is installed unexpanded.
  std::ifstream in(files.NativePath(source), std::ios::binary | std::ios::ate);
  if (!in) return source;
  const std::streamoff size = in.tellg();
  // A file over kMaxExpandedFile (64 MiB) is not read into memory; the caller installs the
  // original instead.
  if (size < 0 || static_cast<uint64_t>(size) > kMaxExpandedFile) {
    Log(context.log, "file too large to expand macros in, installed as it is: " + source);
    return source;
  }
  in.seekg(0);
  std::string text(static_cast<size_t>(size), '\0');
  in.read(text.data(), size);
  if (!in) return source;
  // Any failure from here on also falls back to the source, so the record is still installed, only
  // unexpanded. For the source F3_readme.txt the copy is F3_readme.txt2, truncated first if it
  // already exists.
  const std::string expanded = context.Expand(text);
  const std::string target = source + "2";
  std::ofstream out(files.NativePath(target), std::ios::binary | std::ios::trunc);
  out.write(expanded.data(), static_cast<std::streamsize>(expanded.size()));
  out.close();
  if (!out) {
    Log(context.log, "cannot write the expanded copy " + target);
    return source;
  }
  return target;
}

bool IsFontDestination(const std::string& destination) {
  // This is a case-sensitive substring test over the whole path, so any component containing Fonts
  // counts.
  return destination.find("Fonts") != std::string::npos;
}

void InstallFont(ActionContext& context, CRegistro& registro, const std::string& destination) {
  platform::Files& files = context.platform.files;
  // There is nothing to register when the copy left no file at the destination or the destination
  // names a folder.
  if (!files.Exists(destination) || files.IsDirectory(destination)) return;
  // The installed file is registered, not a copy in the temporary folder,
  // which is removed at the end of the run.
  context.platform.shell.RegisterFontResource(destination);
  context.platform.shell.NotifyFontChange();
  const std::string name = NameOf(destination);
  registro.WriteMachineString(kFontsKey, name, name);
}

void ApplyAttributes(platform::Files& files, const std::string& path, int options) {
  const uint32_t current = files.GetAttributes(path);
  if (current == platform::kInvalidAttributes || (current & platform::kAttrDirectory)) return;
  // The normal flag only stands for having no other attribute, so it is dropped before the option
  // bits are merged; archive and other existing bits are kept.
  uint32_t attributes = current & ~static_cast<uint32_t>(platform::kAttrNormal);
  attributes &= ~static_cast<uint32_t>(platform::kAttrNormal);
  // Read-only follows the options both ways: bit 1 or bit 2 sets it, and it is cleared otherwise.
  // Hidden and system are only ever added.
  if (options & (kOptReadOnly1 | kOptReadOnly2))
    attributes |= platform::kAttrReadOnly;
  else
    attributes &= ~static_cast<uint32_t>(platform::kAttrReadOnly);
  if (options & kOptHidden) attributes |= platform::kAttrHidden;
  if (options & kOptSystem) attributes |= platform::kAttrSystem;
  // Each change is a write of the file system's records: skip no-ops.
  if (attributes == (current & ~static_cast<uint32_t>(platform::kAttrNormal))) return;
  // When every bit is cleared, the normal attribute is set instead; for example, a file that was
  // only read-only, with options 0.
  if (attributes == 0) attributes = platform::kAttrNormal;
  files.SetAttributes(path, attributes);
}

// What the user chose after a file could not be installed. A vital file
// aborts without a choice.
enum class AfterFailure { kRetry, kIgnore, kAbort };

AfterFailure AskAfterFailure(ActionContext& context, const std::string& destination, bool vital,
                             const FileCopyHooks& hooks) {
  // A vital file gets no question: the message box is shown if hooked, then onAbort runs and the
  // pass stops.
  if (vital) {
    Log(context.log, "vital file not installed: " + destination);
    if (hooks.showAbortMessage)
      hooks.showAbortMessage("Quillon will abort installation, the file:\r\n" + destination +
                             "\r\nCan't be installed.");
    if (hooks.onAbort) hooks.onAbort();
    return AfterFailure::kAbort;
  }
  // Without a question callback the answer is 2, which falls through to Ignore, so the pass goes
  // on past the file.
  const int answer =
      context.askRetryIgnoreAbort
          ? context.askRetryIgnoreAbort("Quillon can't copy the file:\r\n" + destination +
                                        "\r\nWhat you would like to do ?")
          : 2;
  if (answer == 1) return AfterFailure::kRetry;
  if (answer == 3) {
    if (hooks.onAbort) hooks.onAbort();
    return AfterFailure::kAbort;
  }
  return AfterFailure::kIgnore;  // Ignore, or any other answer
}

// A web record: downloaded, or failed as a copy fails. kCopyGoOn with
// `installed` false when the user ignored the failure.
int InstallWebFile(ActionContext& context, const FileRecord& record, const std::string& destination,
                   bool vital, const FileCopyHooks& hooks, bool* installed) {
  *installed = false;
  for (;;) {
    web::DownloadResult result = web::DownloadResult::kFailed;
    // An empty destination, or a missing downloadFile hook, counts as a failed download and leads
    // to the same question.
    if (destination.empty())
      Log(context.log, "web source names no file to save: " + record.sourceLine);
    else if (hooks.downloadFile)
      result = hooks.downloadFile(record.sourceLine, destination);
    if (result == web::DownloadResult::kDone) {
      *installed = true;
      return kCopyGoOn;
    }
    if (result == web::DownloadResult::kCancelled) {
      if (hooks.onAbort) hooks.onAbort();
      return kCopyAbort;
    }
    // With no destination, the question names the web address instead.
    const std::string shown = destination.empty() ? WebAddressOf(record.sourceLine) : destination;
    switch (AskAfterFailure(context, shown, vital, hooks)) {
      case AfterFailure::kRetry:
        continue;
      case AfterFailure::kIgnore:
        return kCopyGoOn;
      case AfterFailure::kAbort:
        return kCopyAbort;
    }
  }
}

}  // namespace

std::string DestinationOf(const ActionContext& context, const FileRecord& record) {
  std::string folder = record.folder;
  RemoveAll(folder, kDestinationPrefix);
  // A separator is added only when one is missing, and expansion runs on the joined text:
  // "Destination Computer\<InstallDir>" with app.exe becomes "<InstallDir>\app.exe" before
  // expansion.
  if (folder.empty() || folder.back() != '\\') folder += '\\';
  return context.Expand(folder + record.fileName);
}

bool MovesIntoPlace(int options, const std::string& destination) {
  return !(options & kOptExpandMacros) && !IsFontDestination(destination);
}

int CopyFileWithOverwrite(ActionContext& context, CRegistro& registro, const std::string& source,
                          const std::string& destination, bool vital, const FileCopyHooks& hooks,
                          bool mayMove) {
  platform::Files& files = context.platform.files;
  const bool font = IsFontDestination(destination);
  // Where no file is in the way, a rename leaves what a copy would and saves
  // writing the file twice; it fails, with nothing moved, over an existing
  // file, which the copy's own rules then replace.
  if (mayMove && !font && files.MoveToFolderOf(source, destination)) return kCopyGoOn;
  for (;;) {
    // Read-only is cleared on an existing file so the copy can replace it. Setting the attributes
    // to normal drops hidden and system too; ApplyAttributes in CopyFiles sets them again where
    // the options ask for them.
    const uint32_t attributes = files.GetAttributes(destination);
    if (attributes != platform::kInvalidAttributes && (attributes & platform::kAttrReadOnly) &&
        !(attributes & platform::kAttrDirectory))
      files.SetAttributes(destination, platform::kAttrNormal);
    const bool copied = files.Copy(source, destination, false);
    // A font that fails to copy returns kCopyNotWritten without a question, even when it is vital.
    if (font) {
      if (!copied) return kCopyNotWritten;
      InstallFont(context, registro, destination);
      return kCopyGoOn;
    }
    if (copied) return kCopyGoOn;
    switch (AskAfterFailure(context, destination, vital, hooks)) {
      case AfterFailure::kRetry:
        continue;
      case AfterFailure::kIgnore:
        return kCopyNotWritten;
      case AfterFailure::kAbort:
        return kCopyAbort;
    }
  }
}

int CopyFiles(ActionContext& context, CRegistro& registro, const std::vector<FileRecord>& records,
              const FileCopyHooks& hooks) {
  platform::Files& files = context.platform.files;
  for (size_t index = 0; index < records.size(); ++index) {
    const FileRecord& record = records[index];
    if (hooks.reportProgress) hooks.reportProgress(static_cast<int>(index));
    // Payload files are named by list position, counting every record whether skipped or not:
    // record 3 named app.exe is read from F3_app.exe.
    std::string source = context.sourceFolder + "F" + std::to_string(index) + "_" + record.fileName;
    const bool web = IsWebAddress(record.sourceLine);
    const std::string destination =
        web ? WebDestinationOf(context, record) : DestinationOf(context, record);
    // The record only marks an empty folder, created with the others.
    if (destination.find("rcsemptyfolder") != std::string::npos) continue;
    if (hooks.userCancelled && hooks.userCancelled()) {
      if (hooks.onAbort) hooks.onAbort();
      return kCopyAbort;
    }
    // A record for another system is passed over entirely: no copy, log, registration or
    // attributes.
    if (!OsMaskMatches(record.osMask, context.osName)) continue;

    const int options = record.options;
    // A keep-existing file already present, an unselected feature, or a feature outside the chosen
    // setup type is not written. The logging, registration and attribute steps after this block
    // still run for it.
    const bool skip = ((options & kOptKeepExisting) && files.Exists(destination)) ||
                      (context.featureSelected && !context.featureSelected(record.feature)) ||
                      (hooks.inChosenSetupType && !hooks.inChosenSetupType(record.feature));
    bool written = false;
    if (!skip) {
      if (web) {
        bool installed = false;
        if (InstallWebFile(context, record, destination, (options & kOptVital) != 0, hooks,
                           &installed) == kCopyAbort)
          return kCopyAbort;
        // A download that failed left no file: nothing to log or set.
        if (!installed) continue;
        written = true;
      } else {
        if (options & kOptExpandMacros) source = ExpandFileText(context, source);
        const int copy = CopyFileWithOverwrite(
            context, registro, source, destination, (options & kOptVital) != 0, hooks,
            hooks.takeSources && MovesIntoPlace(options, destination));
        if (copy == kCopyAbort) return kCopyAbort;
        // kCopyNotWritten, an ignored failure, leaves written false, so the file is not logged as
        // the installation's.
        written = copy == kCopyGoOn;
      }
    }

    if (destination.empty()) continue;
    // A file kept from the last installation of this product is still ours.
    const bool keptOurs = !written && (options & kOptKeepExisting) && context.installedBefore &&
                          context.installedBefore(destination) && files.Exists(destination);
    // A permanent file is never logged, so the uninstaller leaves it in place.
    if ((written || keptOurs) && !(options & kOptPermanent))
      context.uninstall.LogUninstall("FILE", destination);
    // regsvr32 runs silently on the quoted destination, whether or not this pass wrote the file.
    if (options & kOptSelfRegister)
      context.platform.process.Start("regsvr32.exe /s \"" + destination + "\"", "",
                                     platform::kShowNormal);
    // ApplyAttributes does nothing when no file is at the destination.
    ApplyAttributes(files, destination, options);
  }
  return kCopyGoOn;
}

}  // namespace engine
