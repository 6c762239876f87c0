// Helpers shared by the authoring-tool tests: scratch folders, generated
// content, and running the reference cabinet tools and quillon-pack.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace packtest {

namespace fs = std::filesystem;

// A fresh folder under the system temporary folder, removed on destruction.
class ScratchDir {
 public:
  explicit ScratchDir(const std::string& tag);
  ~ScratchDir();
  const fs::path& path() const { return path_; }
  fs::path operator/(const std::string& name) const { return path_ / name; }

 private:
  fs::path path_;
};

// Deterministic content: `noisy` gives bytes that do not compress, otherwise
// text with repeats that deflate finds at distances across block boundaries.
std::string MakeContent(std::size_t size, std::uint32_t seed, bool noisy);

struct RunResult {
  int status = -1;
  std::string output;  // stdout and stderr together
};
RunResult Run(const std::string& command_line);
std::string Quote(const fs::path& path);

bool HaveTool(const std::string& name);

// Every regular file below `root`, as paths relative to it with '/' separators.
std::vector<std::string> ListFiles(const fs::path& root);

}  // namespace packtest
