// Registry values for the store and text-form tests, and the store's
// answers checked as they are read.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/sim/registry_store.h"

namespace simtest {

// Registry values and the store's answers, checked as they are read.
inline platform::RegValue Bytes(uint32_t type, std::vector<uint8_t> data) {
  return platform::RegValue{type, std::move(data)};
}

inline platform::RegValue Text(uint32_t type, const std::string& s) {
  platform::RegValue v{type, std::vector<uint8_t>(s.begin(), s.end())};
  v.data.push_back(0);
  return v;
}

inline platform::RegValue Query(const platform::sim::RegistryStore& store, platform::RegRoot root,
                                const std::string& key, const std::string& name) {
  platform::RegValue v;
  EXPECT_EQ(store.QueryValue(root, key, name, &v), platform::kRegOk) << key << " / " << name;
  return v;
}

inline void ExpectSameValue(const platform::RegValue& a, const platform::RegValue& b) {
  EXPECT_EQ(a.type, b.type);
  EXPECT_EQ(a.data, b.data);
}

inline std::vector<std::string> Subkeys(const platform::sim::RegistryStore& store,
                                        platform::RegRoot root, const std::string& key) {
  std::vector<std::string> names;
  EXPECT_EQ(store.EnumSubkeys(root, key, &names), platform::kRegOk);
  return names;
}

inline std::vector<std::string> Values(const platform::sim::RegistryStore& store,
                                       platform::RegRoot root, const std::string& key) {
  std::vector<std::string> names;
  EXPECT_EQ(store.EnumValues(root, key, &names), platform::kRegOk);
  return names;
}

}  // namespace simtest
