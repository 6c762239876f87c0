#include "engine/uninstall_listing.h"

#include <cstdio>
#include <vector>

#include "platform/windows_text.h"

namespace engine {

// Walks the folder tree with a stack of pending paths and sums file sizes, rounded up to whole
// kilobytes.
uint32_t FolderSizeKb(ActionContext& context, const std::string& folder) {
  platform::Files& files = context.platform.files;
  uint64_t bytes = 0;
  size_t entries = 0;
  // Each pending path ends with a backslash, so appending "*" lists its contents.
  std::vector<std::string> pending = {platform::WithBackslash(folder)};
  while (!pending.empty()) {
    const std::string current = pending.back();
    pending.pop_back();
    for (const platform::FindEntry& entry : files.Find(current + "*")) {
      if (entry.name == "." || entry.name == "..") continue;
      // Files and subfolders count together. Past the limit the walk stops and returns the size
      // counted so far.
      if (++entries > kMaxListedEntries) {
        Log(context.log, "installation folder has more than " + std::to_string(kMaxListedEntries) +
                             " entries; its size is cut");
        pending.clear();
        break;
      }
      if (entry.attributes & platform::kAttrDirectory)
        pending.push_back(current + entry.name + "\\");
      else
        bytes += entry.size;
    }
  }
  // Rounds up: 1 byte gives 1 KB, 1024 gives 1 and 1025 gives 2. The result is clamped to the
  // 32-bit maximum the DWORD value holds.
  const uint64_t kb = (bytes + 1023) / 1024;
  return kb > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<uint32_t>(kb);
}

// Writes the quiet uninstall command, the install location, the estimated size and the install
// date under `key`.
void WriteListingValues(ActionContext& context, CRegistro& registro, const std::string& key,
                        const std::string& productCode) {
  registro.WriteMachineString(key, "QuietUninstallString", "qnexec.exe \"/S\" " + productCode);
  registro.WriteMachineString(key, "InstallLocation", context.folders.installDir);
  registro.WriteMachineDword(key, "EstimatedSize",
                             FolderSizeKb(context, context.folders.installDir));
  const platform::LocalTime now = context.platform.system.Now();
  char date[16];
  // The modulo keeps each field to four, two and two digits, so the eight-character text always
  // fits `date`.
  std::snprintf(date, sizeof date, "%04d%02d%02d", now.year % 10000, now.month % 100,
                now.day % 100);
  registro.WriteMachineString(key, "InstallDate", date);
}

}  // namespace engine
