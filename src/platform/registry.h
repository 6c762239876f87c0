// The registry: keys and values under the five roots.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

enum class RegRoot { kClassesRoot, kCurrentUser, kLocalMachine, kUsers, kCurrentConfig };

enum RegType : uint32_t {
  kRegNone = 0,
  kRegSz = 1,
  kRegExpandSz = 2,
  kRegBinary = 3,
  kRegDword = 4,
  kRegMultiSz = 7,
};

// Results are the system's error codes.
enum RegStatus : long {
  kRegOk = 0,
  kRegNotFound = 2,
  kRegAccessDenied = 5,
  kRegMoreData = 234,
  kRegNoMoreItems = 259,
};

struct RegValue {
  uint32_t type = kRegNone;
  std::vector<uint8_t> data;
};

// Key paths are relative to the root, separated by backslashes, compared
// without case; a trailing backslash is ignored.
class Registry {
 public:
  virtual ~Registry() = default;

  virtual long CreateKey(RegRoot root, const std::string& key) = 0;  // with parents
  virtual long KeyExists(RegRoot root, const std::string& key) const = 0;
  // Deletes a key that has no subkeys, as the NT family does.
  virtual long DeleteKey(RegRoot root, const std::string& key) = 0;
  virtual long SetValue(RegRoot root, const std::string& key, const std::string& name,
                        const RegValue& value) = 0;  // the key must exist
  virtual long QueryValue(RegRoot root, const std::string& key, const std::string& name,
                          RegValue* value) const = 0;
  virtual long DeleteValue(RegRoot root, const std::string& key, const std::string& name) = 0;
  virtual long EnumSubkeys(RegRoot root, const std::string& key,
                           std::vector<std::string>* names) const = 0;
  virtual long EnumValues(RegRoot root, const std::string& key,
                          std::vector<std::string>* names) const = 0;

  // Convenience for text values (REG_SZ), built on the calls above.
  long SetString(RegRoot root, const std::string& key, const std::string& name,
                 const std::string& text);
  // The value's text up to its first zero; empty when absent.
  std::string GetString(RegRoot root, const std::string& key, const std::string& name) const;
};

// "HKEY_LOCAL_MACHINE" and the other root names, exactly as written.
const char* RegRootName(RegRoot root);
bool ParseRegRoot(const std::string& name, RegRoot* root);

}  // namespace platform
