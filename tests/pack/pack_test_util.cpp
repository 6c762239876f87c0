/*
 * Helpers for the packing tests that make scratch folders, build test content, and run shell
 * commands. ScratchDir picks a random, unused name under the system temporary folder and deletes
 * the whole tree when it is destroyed. MakeContent builds a byte string that depends only on its
 * size and seed. Run captures a command's exit status together with its stdout and stderr. Quote
 * makes a path safe to put into such a command line, and HaveTool is built on Run. ListFiles gives
 * a sorted list of the files in a tree, so tests can compare trees.
 */
#include "pack_test_util.h"

#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>

namespace packtest {

// Tries up to 100 random names; create_directory returns false when the name already exists, so a
// clash simply draws again, and construction throws only after 100 misses.
ScratchDir::ScratchDir(const std::string& tag) {
  std::random_device device;
  for (int attempt = 0; attempt < 100; ++attempt) {
    fs::path candidate =
        fs::temp_directory_path() / ("qnpack-" + tag + "-" + std::to_string(device() % 100000000));
    if (fs::create_directory(candidate)) {
      path_ = candidate;
      return;
    }
  }
  throw std::runtime_error("cannot create a scratch folder");
}

ScratchDir::~ScratchDir() {
  if (std::getenv("QNPACK_KEEP_SCRATCH") != nullptr) return;  // for looking at a failure
  // Uses the error_code overloads so the destructor never throws; the walk stops at its first
  // error.
  std::error_code ec;
  // Tests make files read-only; give write access back so the tree can go.
  for (auto it = fs::recursive_directory_iterator(path_, ec); !ec && it != fs::end(it);
       it.increment(ec))
    fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
  fs::remove_all(path_, ec);
}

// The output depends only on size, seed and noisy, because mt19937 is fully fixed by its seed;
// reordering the rng() calls below would change every generated file.
std::string MakeContent(std::size_t size, std::uint32_t seed, bool noisy) {
  std::mt19937 rng(seed);
  std::string out;
  out.reserve(size);
  if (noisy) {
    while (out.size() < size) out.push_back(static_cast<char>(rng() & 0xFF));
    return out;
  }
  static const char* const kWords[] = {"install", "folder", "setup", "quillon", "page",
                                       "cabinet", "block",  "theme", "layout",  "\r\n"};
  // Each word is followed by a newline on 1 draw in 7 (otherwise a space), and on 1 draw in 50 by
  // a decimal number; the loop can overshoot, which resize trims, e.g. size 3 ending on "install"
  // keeps "ins".
  while (out.size() < size) {
    out += kWords[rng() % 10];
    out.push_back(rng() % 7 == 0 ? '\n' : ' ');
    if (rng() % 50 == 0) out += std::to_string(rng());
  }
  out.resize(size);
  return out;
}

RunResult Run(const std::string& command_line) {
  RunResult result;
  // 2>&1 merges stderr into the captured stream; if popen fails, status stays -1 and output stays
  // empty.
  std::FILE* pipe = popen((command_line + " 2>&1").c_str(), "r");
  if (pipe == nullptr) return result;
  std::array<char, 4096> buffer;
  std::size_t got;
  while ((got = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
    result.output.append(buffer.data(), got);
  const int raw = pclose(pipe);
  // A command ended by a signal also reports -1.
  result.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  return result;
}

// Each embedded quote becomes '\'' (close the quote, add an escaped quote, reopen it), so a'b
// becomes 'a'\''b'.
std::string Quote(const fs::path& path) {
  std::string quoted = "'";
  for (char c : path.string()) {
    if (c == '\'')
      quoted += "'\\''";
    else
      quoted.push_back(c);
  }
  return quoted + "'";
}

bool HaveTool(const std::string& name) {
  // The name goes into the shell line unquoted.
  return Run("command -v " + name + " >/dev/null").status == 0;
}

std::vector<std::string> ListFiles(const fs::path& root) {
  std::vector<std::string> names;
  // Without an error_code, a missing root throws filesystem_error; the sort makes the result
  // independent of traversal order.
  for (const auto& entry : fs::recursive_directory_iterator(root))
    if (entry.is_regular_file()) names.push_back(fs::relative(entry.path(), root).generic_string());
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace packtest
