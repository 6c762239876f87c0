// A files service that only maps paths: for units that stream files with
// the standard library and need nothing else from the platform. Every other
// operation fails, so a unit that quietly starts to depend on one shows up.
#pragma once

#include "platform/files.h"

namespace testsupport {

class PathOnlyFiles : public platform::Files {
 public:
  uint32_t GetAttributes(const std::string&) const override { return platform::kInvalidAttributes; }
  bool SetAttributes(const std::string&, uint32_t) override { return false; }
  bool GetLastWriteTime(const std::string&, platform::FileTime*) const override { return false; }
  bool SetLastWriteTime(const std::string&, platform::FileTime) override { return false; }
  bool MakeDirectory(const std::string&) override { return false; }
  bool RemoveEmptyDirectory(const std::string&) override { return false; }
  bool RemoveFile(const std::string&) override { return false; }
  bool Copy(const std::string&, const std::string&, bool) override { return false; }
  bool Move(const std::string&, const std::string&) override { return false; }
  bool RemoveTree(const std::string&) override { return false; }
  std::vector<platform::FindEntry> Find(const std::string&) const override { return {}; }
  std::string CurrentDirectory() const override { return {}; }
  bool ChangeDirectory(const std::string&) override { return false; }
};

// Windows paths that are host paths already.
class IdentityFiles : public PathOnlyFiles {
 public:
  std::string NativePath(const std::string& path) const override { return path; }
};

}  // namespace testsupport
