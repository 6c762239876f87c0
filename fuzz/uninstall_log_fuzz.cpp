// libFuzzer target: the uninstall-log reader and the removal scope that
// every line passes before anything is removed. One input is a whole log;
// each entry read goes through the scope's path and key checks. The reader
// must keep to its limits, and whatever the scope lets through must be a
// plain path strictly inside a writable folder and outside the kept ones.
//
// Build and run: tools/fuzz-uninstall-log.sh SECONDS
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/removal_scope.h"
#include "engine/uninstall_log_reader.h"

namespace {

void Require(bool condition, const char* what) {
  if (condition) return;
  std::fprintf(stderr, "broken: %s\n", what);
  std::abort();
}

bool Inside(const std::string& path, const std::string& folder) {
  return path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0 &&
         path[folder.size()] == '\\';
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const engine::UninstallLogContents contents = engine::ParseUninstallLog(text);
  Require(contents.entries.size() <= engine::kMaxUninstallLogLines, "line count");
  Require(contents.notes.size() <= engine::kMaxUninstallNotes + 1, "note count");

  static const engine::RemovalScope scope(
      {"C:\\Program Files", "C:\\WINDOWS", "D:\\Games\\Tallyo", "C:\\WINDOWS\\Installer\\{X}"},
      {"C:\\Program Files", "C:\\WINDOWS", "C:\\WINDOWS\\system32", "C:\\WINDOWS\\Installer",
       "C:\\Documents and Settings\\All Users\\Desktop"});
  for (const engine::UninstallEntry& entry : contents.entries) {
    Require(entry.value.size() < engine::kMaxUninstallLineLength, "value length");
    Require(engine::UninstallKindName(entry.kind)[0] != '?', "kind");
    if (scope.RefusePath(entry.value).empty()) {
      const std::string canonical = engine::RemovalScope::Canonical(entry.value);
      Require(!canonical.empty(), "allowed path is plain");
      Require(Inside(canonical, "C:\\PROGRAM FILES") || Inside(canonical, "C:\\WINDOWS") ||
                  canonical == "D:\\GAMES\\TALLYO" || Inside(canonical, "D:\\GAMES\\TALLYO"),
              "allowed path is inside a writable folder");
      Require(canonical != "C:\\WINDOWS\\SYSTEM32" && canonical != "C:\\WINDOWS\\INSTALLER" &&
                  (canonical + "\\").find("\\..\\") == std::string::npos &&
                  (canonical + "\\").find("\\.\\") == std::string::npos,
              "allowed path is no kept folder");
    }
    for (platform::RegRoot root :
         {platform::RegRoot::kClassesRoot, platform::RegRoot::kLocalMachine})
      if (scope.RefuseKey(root, entry.value, true).empty())
        Require(
            root == platform::RegRoot::kClassesRoot || entry.value.find('\\') != std::string::npos,
            "a whole key is below the top level");
  }
  return 0;
}
