// The sim machine's registry in memory, and its REGEDIT4 text form.
//
// Names compare without case (Windows-1252 upper-casing, as the system
// compares them) and keep the case they were first written with. Subkeys and
// values are both kept sorted by their upper-cased names, so enumeration and
// the saved file do not depend on the order of earlier writes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/registry.h"
#include "platform/sim/atomic_file.h"
#include "platform/windows_text.h"

namespace platform::sim {

// Codes the store returns besides those of platform::RegStatus.
constexpr long kRegInvalidParameter = 87;  // malformed or over-long name, oversized data
constexpr long kRegIoFailed = 1016;        // the registry file could not be written

// Limits of the system that the store keeps, so that every tree it holds can
// be written out and read back.
constexpr size_t kMaxKeyNameLength = 255;
constexpr size_t kMaxKeyDepth = 512;
constexpr size_t kMaxValueNameLength = 16383;
constexpr size_t kMaxValueData = 1024 * 1024;
constexpr size_t kMaxFileSize = 256 * 1024 * 1024;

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

class RegistryStore {
 public:
  RegistryStore();

  // The operations of platform::Registry, with the same results.
  long CreateKey(RegRoot root, const std::string& path);
  long KeyExists(RegRoot root, const std::string& path) const;
  long DeleteKey(RegRoot root, const std::string& path);
  long SetValue(RegRoot root, const std::string& path, const std::string& name,
                const RegValue& value);
  long QueryValue(RegRoot root, const std::string& path, const std::string& name,
                  RegValue* value) const;
  long DeleteValue(RegRoot root, const std::string& path, const std::string& name);
  long EnumSubkeys(RegRoot root, const std::string& path, std::vector<std::string>* names) const;
  long EnumValues(RegRoot root, const std::string& path, std::vector<std::string>* names) const;

  // The REGEDIT4 text of the whole tree (CRLF line ends, Windows-1252 bytes
  // as stored).
  std::string Format() const;
  // Reads REGEDIT4 text; `source` names the file in error messages. Throws
  // RegistryFormatError on the first damaged line. Lines starting with ';'
  // are comments and are not kept.
  static RegistryStore Parse(std::string_view text, const std::string& source);

  enum class LoadResult { kLoaded, kMissing, kFailed };
  // Replaces the tree with the file's; a missing file leaves the tree as it
  // is and reports kMissing. Damaged or unreadable files give kFailed and
  // the reason in `error`.
  LoadResult LoadFile(const std::string& path, std::string* error);
  // Writes the text form so that a crash at any moment leaves either the old
  // file or the new one: "<path>.tmp" is written, synced and renamed over
  // `path`, then the folder is synced. On failure the old file is untouched,
  // the temporary file is removed and `error` says what failed. A failed
  // sync of the folder is not reported: the rename has already made the new
  // file the one every reader sees.
  bool SaveFile(const std::string& path, std::string* error, const SaveFaultHook& fault = {}) const;

 private:
  class Parser;

  struct Value {
    std::string name;  // as first written
    RegValue value;
  };
  // Copies are deep, so a store can be changed on a copy and swapped in.
  struct Key {
    std::string name;                                     // as first written
    std::map<std::string, std::unique_ptr<Key>> subkeys;  // by folded name
    std::map<std::string, Value> values;                  // by folded name

    Key() = default;
    Key(const Key& other);
    Key& operator=(const Key& other);
    Key(Key&&) = default;
    Key& operator=(Key&&) = default;
  };

  const Key* Find(RegRoot root, const std::string& path) const;
  Key* Find(RegRoot root, const std::string& path);
  static void FormatKey(const Key& key, std::string* path, bool is_root, std::string* out);

  Key roots_[5];
};

}  // namespace platform::sim
