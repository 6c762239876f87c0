// A scratch host folder per test, removed afterwards.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/sim/registry_store.h"

namespace simtest {

class ScratchFolder {
 public:
  ScratchFolder() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    path_ = std::filesystem::temp_directory_path() /
            ("qn-" + std::string(info->test_suite_name()) + "-" + info->name() + "-" +
             std::to_string(::getpid()));
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
  }
  ~ScratchFolder() { std::filesystem::remove_all(path_); }
  std::string operator/(const std::string& name) const { return (path_ / name).string(); }
  std::string str() const { return path_.string(); }

 private:
  std::filesystem::path path_;
};

inline void WriteText(const std::string& path, const std::string& text) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

inline std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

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
