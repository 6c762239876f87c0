/*
 * Builds the text helpers on the raw value calls, and maps the five roots to and from their
 * written names through one table.
 */
#include "platform/registry.h"

#include <cstring>

namespace platform {

long Registry::SetString(RegRoot root, const std::string& key, const std::string& name,
                         const std::string& text) {
  RegValue value;
  value.type = kRegSz;
  value.data.assign(text.begin(), text.end());
  // The stored data includes the terminating zero, so "ab" is stored as 3 bytes.
  value.data.push_back(0);
  return SetValue(root, key, name, value);
}

std::string Registry::GetString(RegRoot root, const std::string& key,
                                const std::string& name) const {
  RegValue value;
  // Any failure, not only a missing value, gives empty text.
  if (QueryValue(root, key, name, &value) != kRegOk) return {};
  const char* p = reinterpret_cast<const char*>(value.data.data());
  // Stops at the first zero or at the end of the data, so data without a terminator still gives
  // its full length.
  size_t n = 0;
  while (n < value.data.size() && p[n] != '\0') ++n;
  return std::string(p, n);
}

namespace {
struct RootName {
  RegRoot root;
  const char* name;
};
constexpr RootName kRootNames[] = {
    {RegRoot::kClassesRoot, "HKEY_CLASSES_ROOT"},     {RegRoot::kCurrentUser, "HKEY_CURRENT_USER"},
    {RegRoot::kLocalMachine, "HKEY_LOCAL_MACHINE"},   {RegRoot::kUsers, "HKEY_USERS"},
    {RegRoot::kCurrentConfig, "HKEY_CURRENT_CONFIG"},
};
}  // namespace

const char* RegRootName(RegRoot root) {
  for (const auto& r : kRootNames)
    if (r.root == root) return r.name;
  // A root that is not in the table gives the empty string.
  return "";
}

bool ParseRegRoot(const std::string& name, RegRoot* root) {
  for (const auto& r : kRootNames) {
    // The match is exact and case-sensitive: "hkey_users" is refused and `*root` keeps its old
    // value.
    if (name == r.name) {
      *root = r.root;
      return true;
    }
  }
  return false;
}

}  // namespace platform
