/*
 * Loads a package source folder into a PackageSource and resolves payload paths inside it.
 * LoadPackageSource checks the folder, reads setup.inf and data.inf through ReadBoundedFile with
 * size limits, parses the file list, requires a theme folder and lists support/ with FilesBelow.
 * ResolvePayloadFile later maps each data.inf source path onto the root, refusing absolute paths,
 * '..' parts and anything that is not an existing regular file.
 */
#include "package_source.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <system_error>

#include "pack_error.h"

namespace pack {

namespace fs = std::filesystem;

namespace {

// Limits of 16 MiB for setup.inf and 64 MiB for data.inf, checked against the file size before
// anything is read.
constexpr std::size_t kMaxScript = 16u << 20;
constexpr std::size_t kMaxFileList = 64u << 20;

}  // namespace

std::string ReadBoundedFile(const fs::path& path, std::size_t limit) {
  std::error_code ec;
  if (!fs::is_regular_file(path, ec)) throw PackError("missing file '" + path.string() + "'");
  const auto size = fs::file_size(path, ec);
  if (ec) throw PackError("cannot read '" + path.string() + "': " + ec.message());
  if (size > limit)
    throw PackError("'" + path.string() + "' is larger than " + std::to_string(limit) + " bytes");
  // errno is cleared so that a failing fopen reports its own cause.
  errno = 0;
  std::FILE* in = std::fopen(path.string().c_str(), "rb");
  if (in == nullptr)
    throw PackError("cannot read '" + path.string() + "': " + std::strerror(errno));
  std::string text(static_cast<std::size_t>(size), '\0');
  const std::size_t got = std::fread(text.data(), 1, text.size(), in);
  const bool failed = std::ferror(in) != 0;
  std::fclose(in);
  // A file that shrank after file_size was taken fails here as a short read.
  if (failed || got != text.size())
    throw PackError("cannot read '" + path.string() + "': short read");
  return text;
}

std::vector<fs::path> FilesBelow(const fs::path& folder) {
  std::vector<fs::path> files;
  std::error_code ec;
  // A missing support/ folder, or a path that is not a folder, gives an empty list, since the
  // folder is optional.
  if (!fs::is_directory(folder, ec)) return files;
  for (auto it = fs::recursive_directory_iterator(folder, ec); !ec && it != fs::end(it);
       it.increment(ec)) {
    // Paths are made relative to the folder and then sorted, so their order does not depend on
    // directory iteration.
    if (it->is_regular_file(ec)) files.push_back(fs::relative(it->path(), folder));
  }
  if (ec) throw PackError("cannot list '" + folder.string() + "': " + ec.message());
  std::sort(files.begin(), files.end());
  return files;
}

PackageSource LoadPackageSource(const fs::path& root) {
  std::error_code ec;
  if (!fs::exists(root, ec))
    throw PackError("package source folder '" + root.string() + "' does not exist");
  if (!fs::is_directory(root, ec))
    throw PackError("package source '" + root.string() + "' is not a folder");
  PackageSource source;
  source.root = root;
  source.setup_inf = ReadBoundedFile(root / "setup.inf", kMaxScript);
  const std::string list = ReadBoundedFile(root / "data.inf", kMaxFileList);
  source.file_list = ParseFileList(list);
  if (!fs::is_directory(root / "theme", ec))
    throw PackError("package source has no theme folder: '" + (root / "theme").string() + "'");
  source.support_files = FilesBelow(root / "support");
  return source;
}

fs::path ResolvePayloadFile(const PackageSource& source, const FileListRecord& record) {
  const std::string at = "data.inf line " + std::to_string(record.line) + ": ";
  const std::string& s = record.source;
  // s[0] relies on a non-empty source, which ParseFileList guarantees. Paths starting with '\' or
  // with a drive letter such as "C:" are refused.
  if (s[0] == '\\' || (s.size() >= 2 && s[1] == ':'))
    throw PackError(at + "source path '" + s +
                    "' is absolute; write it relative to the package source folder");
  fs::path path = source.root;
  std::size_t begin = 0;
  // The <= lets a path ending in '\' still yield its final empty part, which is skipped; "a\\.\b"
  // becomes root/a/b.
  while (begin <= s.size()) {
    std::size_t end = s.find('\\', begin);
    if (end == std::string::npos) end = s.size();
    const std::string part = s.substr(begin, end - begin);
    if (part == "..") throw PackError(at + "source path '" + s + "' leaves the package folder");
    if (!part.empty() && part != ".") path /= part;
    begin = end + 1;
  }
  std::error_code ec;
  if (!fs::exists(path, ec))
    throw PackError(at + "payload file '" + s + "' not found (looked for '" + path.string() + "')");
  if (!fs::is_regular_file(path, ec))
    throw PackError(at + "payload '" + s + "' is not a regular file");
  return path;
}

}  // namespace pack
