// The REGEDIT4 text form of a RegistryStore, and registry.reg, the file
// that holds it. The file is outside data: reading it bounds every name,
// value, line and the size the tree would have when written again.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/sim/atomic_file.h"
#include "platform/sim/registry_store.h"

namespace platform::sim {

// A damaged registry file: what is wrong and on which line (1-based).
class RegistryFormatError : public std::runtime_error {
 public:
  RegistryFormatError(const std::string& source, int line, const std::string& problem);
  int line() const { return line_; }
  const std::string& problem() const { return problem_; }

 private:
  int line_;
  std::string problem_;
};

// The text of the whole tree (CRLF line ends, Windows-1252 bytes as stored).
std::string FormatRegistryText(const RegistryStore& store);

// Reads REGEDIT4 text; `source` names the file in error messages. Throws
// RegistryFormatError on the first damaged line. Lines starting with ';'
// are comments and are not kept.
RegistryStore ParseRegistryText(std::string_view text, const std::string& source);

enum class RegistryLoad { kLoaded, kMissing, kFailed };
// Replaces `store` with the file's tree; a missing file leaves it as it is
// and reports kMissing. Damaged or unreadable files give kFailed and the
// reason in `error`.
RegistryLoad LoadRegistryFile(const std::string& path, RegistryStore* store, std::string* error);

// Writes the text form so that a crash at any moment leaves either the old
// file or the new one (WriteFileAtomically). On failure the old file is
// untouched and `error` says what failed.
bool SaveRegistryFile(const RegistryStore& store, const std::string& path, std::string* error,
                      const SaveFaultHook& fault = {});

}  // namespace platform::sim
