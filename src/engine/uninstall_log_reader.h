// Reads an uninstall log back for the removal. The log is outside data (any
// program or user may have written it): every line, length and count is
// bounded, and what does not fit is skipped with a note, never guessed at.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files.h"

namespace engine {

// The kinds of line the removal acts on. Lines of other kinds are skipped
// with a note, so a log written by a later engine still removes what this
// reader knows.
enum class UninstallKind {
  kTotalFile,
  kDir,
  kFile,
  kRegKey,
  kRegVal,
  kRemKey,
  kShortcut,
  kNtService,
  kRun3rd,
  kRun3rdCmd,
  kRemoveAll,
  kIniVal,
  kEnvAppend,
};

struct UninstallEntry {
  UninstallKind kind;
  std::string value;
};

struct UninstallLogContents {
  std::vector<UninstallEntry> entries;
  // One line per line skipped or limit reached, for the removal's log.
  std::vector<std::string> notes;
  // False when a limit cut the log: what it lists after the cut stays.
  bool complete = true;
};

// Limits of a log: far beyond what an installation writes (a line per file
// and per change), small enough to hold in memory.
constexpr size_t kMaxUninstallLogBytes = 64u << 20;
constexpr size_t kMaxUninstallLogLines = 1000000;
constexpr size_t kMaxUninstallLineLength = 2048;
// Notes kept: the count of the others is the last note.
constexpr size_t kMaxUninstallNotes = 100;

// The "kind" of a line (exact, as the engine writes it); false for one this
// reader does not know.
bool ParseUninstallKind(std::string_view text, UninstallKind* kind);
const char* UninstallKindName(UninstallKind kind);

// Splits the text into lines at "\r\n" or "\n", each at its first "=".
UninstallLogContents ParseUninstallLog(std::string_view text);

// Reads the log file; false with `error` set when it cannot be read or is
// larger than kMaxUninstallLogBytes (nothing is removed from a log read in
// part by size: its end may be where the installation's files are).
bool ReadUninstallLog(platform::Files& files, const std::string& path,
                      UninstallLogContents* contents, std::string* error);

}  // namespace engine
