// Running the project's programs from a test through the shell.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace testsupport {

// Exit status of a shell command, as the shell reports it (-1 when the
// shell itself could not run); `status` is a scratch file for it.
inline int Shell(const std::string& command, const std::filesystem::path& status) {
  if (std::system(("(" + command + "); echo $? >'" + status.string() + "'").c_str()) != 0)
    return -1;
  std::ifstream in(status);
  int code = -1;
  in >> code;
  in.close();
  std::filesystem::remove(status);
  return code;
}

// A path as one shell word (the scratch folders hold no single quotes).
inline std::string Quote(const std::filesystem::path& path) {
  return "'" + path.string() + "'";
}

}  // namespace testsupport
