/*
 * Declares the registry service over Windows: create, test and delete keys, set, query and delete
 * values, and list a key's subkeys or value names, each addressed by a root plus a path and each
 * returning a Windows status code rather than a bool.
 */
#pragma once

#include "platform/registry.h"

namespace platform::win32 {

class Win32Registry : public Registry {
 public:
  long CreateKey(RegRoot root, const std::string& key) override;
  long KeyExists(RegRoot root, const std::string& key) const override;
  long DeleteKey(RegRoot root, const std::string& key) override;
  long SetValue(RegRoot root, const std::string& key, const std::string& name,
                const RegValue& value) override;
  long QueryValue(RegRoot root, const std::string& key, const std::string& name,
                  RegValue* value) const override;
  long DeleteValue(RegRoot root, const std::string& key, const std::string& name) override;
  long EnumSubkeys(RegRoot root, const std::string& key,
                   std::vector<std::string>* names) const override;
  long EnumValues(RegRoot root, const std::string& key,
                  std::vector<std::string>* names) const override;
};

}  // namespace platform::win32
