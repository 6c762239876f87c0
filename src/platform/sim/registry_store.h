// The sim machine's registry in memory: the tree of keys and values under
// the five roots. Its REGEDIT4 text form is registry_text.
//
// Names compare without case (Windows-1252 upper-casing, as the system
// compares them) and keep the case they were first written with. Subkeys and
// values are both kept sorted by their upper-cased names, so enumeration and
// the saved file do not depend on the order of earlier writes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/registry.h"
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

// The roots in the order the tree is written.
constexpr RegRoot kRegRoots[] = {RegRoot::kClassesRoot, RegRoot::kCurrentUser,
                                 RegRoot::kLocalMachine, RegRoot::kUsers, RegRoot::kCurrentConfig};

// Splits a key path into its names, one trailing backslash ignored. Returns
// what is wrong with the path (an empty, over-long or unwritable name, too
// many levels), or an empty string.
std::string SplitKeyPath(std::string_view path, std::vector<std::string>* names);

class RegistryStore {
 public:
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

  // The whole tree, for writers of it. A root is named as RegRootName says.
  const Key& Root(RegRoot root) const;

  // For readers of a whole tree, which hold on to the key they fill:
  // the key of `names` (as SplitKeyPath gives them) under `root`, made with
  // any missing parents; `added` is how many names were new, always the
  // last ones.
  Key& MakeKey(RegRoot root, const std::vector<std::string>& names, size_t* added);
  // Sets a value of a key; returns what makes it one the file could not
  // hold (nothing is set then), or an empty string.
  static std::string PutValue(Key& key, const std::string& name, const RegValue& value);

 private:
  const Key* Find(RegRoot root, const std::string& path) const;
  Key* Find(RegRoot root, const std::string& path);

  Key roots_[std::size(kRegRoots)];
};

}  // namespace platform::sim
