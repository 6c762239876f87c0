// Host folders for tests that no other test, test program or fixture
// shares, so suites can run side by side.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <string>
#include <system_error>

namespace testsupport {

// A fresh, empty folder named after the running test. The process id keeps
// it apart from the same test run by another build; the count, from a
// second folder made in the same test.
inline std::filesystem::path MakeScratchFolder() {
  static std::atomic<int> made{0};
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string name = "qn-";
  name += info ? std::string(info->test_suite_name()) + "-" + info->name() : "outside-a-test";
  name += "-" + std::to_string(::getpid()) + "-" + std::to_string(made++);
  std::replace(name.begin(), name.end(), '/', '_');  // parameterised test names
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / name;
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  return folder;
}

// A scratch folder removed with the object.
class ScratchFolder {
 public:
  ScratchFolder() : path_(MakeScratchFolder()) {}
  ~ScratchFolder() {
    std::error_code ignored;  // a test's leftovers must not fail the next one
    std::filesystem::remove_all(path_, ignored);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  std::string operator/(const std::string& name) const { return (path_ / name).string(); }
  const std::filesystem::path& path() const { return path_; }
  std::string str() const { return path_.string(); }

 private:
  std::filesystem::path path_;
};

}  // namespace testsupport
