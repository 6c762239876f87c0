/*
 * Carries out the shell calls on the sim's files. Special folders come from the machine
 * configuration. Links and internet shortcuts are written as whole files at the host path of their
 * sim path, after CanSaveAt applies the same refusal rules to both. Opening a file, registering a
 * font and font changes are recorded through the process. Execute hands files to an optional
 * runner after recording them, and the folder browser is answered by an optional answerer with a
 * cap on attempts.
 */
#include "platform/sim/sim_shell.h"

#include <cstdio>
#include <fstream>
#include <vector>

#include "platform/sim/shell_link_writer.h"
#include "platform/windows_text.h"

namespace platform::sim {
namespace {

bool WriteWhole(const std::string& hostPath, const char* data, size_t size) {
  // An empty host path is refused before any stream is opened.
  if (hostPath.empty()) return false;
  std::ofstream out(hostPath, std::ios::binary | std::ios::trunc);
  out.write(data, static_cast<std::streamsize>(size));
  out.close();
  // The stream's state after close covers the open, the write and the final flush, so any of them
  // failing gives false.
  return static_cast<bool>(out);
}

}  // namespace

bool SimShell::SpecialFolder(int csidl, std::string* path) const {
  auto it = config_.shellFolders.find(csidl);
  // A folder configured with an empty path counts as absent.
  if (it == config_.shellFolders.end() || it->second.empty()) return false;
  *path = it->second;
  return true;
}

bool SimShell::CanSaveAt(const std::string& path) const {
  // Paths of kMaxLinkPath characters or more are refused, as is a path whose parent is not a
  // directory.
  if (path.size() >= kMaxLinkPath || !files_.IsDirectory(ParentOf(path))) return false;
  uint32_t attributes = files_.GetAttributes(path);
  // A missing file may be created; an existing one may be replaced only if it is neither a folder
  // nor read-only.
  return attributes == kInvalidAttributes || (attributes & (kAttrDirectory | kAttrReadOnly)) == 0;
}

bool SimShell::CreateShellLink(const std::string& linkPath, const ShellLinkData& link) {
  // Saving fails as on the real system when the folder is missing or the
  // path names a folder or a read-only file.
  if (!CanSaveAt(linkPath)) return false;
  LinkTargetFacts facts;
  // Target facts are filled only for a target without wildcards that matches exactly one entry.
  // Otherwise facts stay as constructed and the link is built without them.
  if (link.target.find_first_of("*?") == std::string::npos) {
    std::vector<FindEntry> found = files_.Find(link.target);
    if (found.size() == 1) {
      facts.attributes = found[0].attributes;
      facts.size = found[0].size;
      facts.writeTime = found[0].lastWrite.ticks;
    }
  }
  std::vector<uint8_t> bytes;
  std::string error;
  // The builder's error text is dropped; the caller sees only false.
  if (!BuildShellLink(link, facts, &bytes, &error)) return false;
  return WriteWhole(files_.HostPath(linkPath), reinterpret_cast<const char*>(bytes.data()),
                    bytes.size());
}

bool SimShell::CreateInternetShortcut(const std::string& path, const std::string& url) {
  // A line break would smuggle further lines into the file.
  if (url.empty() || url.find_first_of(std::string("\r\n\0", 3)) != std::string::npos) {
    return false;
  }
  if (!CanSaveAt(path)) return false;
  const std::string text = "[InternetShortcut]\r\nURL=" + url + "\r\n";
  return WriteWhole(files_.HostPath(path), text.data(), text.size());
}

namespace {

bool IsWebAddress(const std::string& file) {
  return StartsWithNoCase(file, "http://") || StartsWithNoCase(file, "https://") ||
         StartsWithNoCase(file, "ftp://");
}

}  // namespace

bool SimShell::Execute(const std::string& verb, const std::string& file,
                       const std::string& parameters, const std::string& folder, int show) {
  // Documents and folders open only when they exist, as the shell requires;
  // a web address goes to the browser whatever is on the disk.
  if (!IsWebAddress(file) && !files_.Exists(file)) return false;
  process_.RecordShellExecute(verb, file, parameters, folder, show);
  // The runner is called after the record is made, so the log shows the launch before anything the
  // program does.
  if (programRunner_) programRunner_(file, parameters);
  return true;
}

bool SimShell::RegisterFontResource(const std::string& fontPath) {
  // A folder given as a font path is refused, just like a missing file.
  if (!files_.Exists(fontPath) || files_.IsDirectory(fontPath)) return false;
  process_.RecordEvent("font\tadd=" + fontPath);
  return true;
}

void SimShell::NotifyFontChange() {
  process_.RecordEvent("font\tchanged");
}

}  // namespace platform::sim

namespace platform::sim {

std::optional<std::string> SimShell::BrowseForFolder(const FolderBrowseRequest& request,
                                                     const FolderValidator& validator) {
  std::fprintf(stderr, "[%s] %s (folder browser)\n", request.caption.c_str(),
               request.prompt.c_str());
  // The request is printed to stderr whether or not an answerer is set.
  return AnswerFolderBrowser(folderAnswerer_, request, validator, kMaxBrowseAttempts);
}

}  // namespace platform::sim
