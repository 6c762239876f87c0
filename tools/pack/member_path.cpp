/*
 * Turns stored cabinet member names into path components that stay inside an output folder, and
 * creates the member's file there. ReplaceInvalidUtf8 repairs name bytes, SafeMemberPath strips
 * drives, roots and dot components, and CreateMemberFile walks the components down from the output
 * folder, creating folders and refusing symbolic links on the way. JoinMemberPath only builds text
 * for messages. Windows and other systems each get their own CreateMemberFile with the same
 * contract.
 */
#include "member_path.h"

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace pack {

namespace {

// Appended once for each byte that does not start a valid sequence.
constexpr const char kReplacement[] = "\xEF\xBF\xBD";

// The length of the valid UTF-8 sequence at `at`, or 0.
size_t ValidSequence(std::string_view text, size_t at) {
  const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(at);
  if (lead < 0x80) return 1;
  size_t length;
  // These defaults allow any continuation byte; the branches below narrow the second byte to rule
  // out overlong forms (E0, F0), surrogates (ED) and values past the Unicode maximum (F4), so E0
  // 80 80 fails because 80 is below A0.
  unsigned char low = 0x80, high = 0xBF;  // bounds of the second byte
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;  // no surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    // Continuation bytes 80-BF, the overlong leads C0 and C1, and F5 and above cannot start a
    // sequence.
    return 0;
  }
  // A sequence cut off by the end of the text is invalid, so its bytes are each replaced.
  if (at + length > text.size()) return 0;
  if (byte(at + 1) < low || byte(at + 1) > high) return 0;
  for (size_t i = 2; i < length; ++i)
    if (byte(at + i) < 0x80 || byte(at + i) > 0xBF) return 0;
  return length;
}

}  // namespace

std::string ReplaceInvalidUtf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (size_t at = 0; at < bytes.size();) {
    const size_t length = ValidSequence(bytes, at);
    if (length == 0) {
      out += kReplacement;
      // Only one byte is skipped, so scanning restarts at the very next byte; E2 82 at the end of
      // a name yields two replacements.
      ++at;
      continue;
    }
    out.append(bytes.substr(at, length));
    at += length;
  }
  return out;
}

std::vector<std::string> SafeMemberPath(const std::string& stored) {
  std::string name = stored;
  // A drive prefix is removed only at the very start, so 'C:x' becomes 'x', while 'a:b' keeps its
  // colon until the component pass turns it into 'a_b'.
  if (name.size() >= 2 && name[1] == ':' && std::isalpha(static_cast<unsigned char>(name[0])))
    name.erase(0, 2);
  std::vector<std::string> parts;
  size_t start = 0;
  // The <= bound lets the loop take the piece after the last separator, and empty pieces from
  // leading, doubled or trailing separators are dropped; for example 'C:\..\s:t\.\f' yields xx,
  // s_t, f.
  while (start <= name.size()) {
    size_t end = name.find_first_of("\\/", start);
    if (end == std::string::npos) end = name.size();
    std::string part = name.substr(start, end - start);
    if (part == "..") part = "xx";
    if (!part.empty() && part != ".") {
      for (char& c : part)
        if (c == ':') c = '_';
      parts.push_back(part);
    }
    start = end + 1;
  }
  return parts;
}

std::string JoinMemberPath(const std::string& outDir, const std::vector<std::string>& path) {
  std::string joined = outDir;
  for (const std::string& part : path) joined += "/" + part;
  return joined;
}

#ifdef _WIN32

namespace {

std::filesystem::path Utf8Path(const std::string& text) {
  return std::filesystem::path(std::u8string(text.begin(), text.end()));
}

std::string Utf8Text(const std::filesystem::path& path) {
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

}  // namespace

// The system has links too, but no call that refuses them while opening:
// each component is looked at first.
std::FILE* CreateMemberFile(const std::string& outDir, const std::vector<std::string>& path,
                            std::string* why) {
  namespace fs = std::filesystem;
  if (path.empty()) {
    *why = "no usable name";
    return nullptr;
  }
  std::error_code ec;
  fs::path at;
  try {
    at = Utf8Path(outDir);
    // Every component is converted before any folder is created, so a name the system cannot
    // represent fails without leaving folders behind.
    for (const std::string& part : path) (void)Utf8Path(part);
  } catch (const std::exception&) {
    *why = "the name cannot be written on this system: " + JoinMemberPath(outDir, path);
    return nullptr;
  }
  for (size_t i = 0; i + 1 < path.size(); ++i) {
    at /= Utf8Path(path[i]);
    const fs::file_status status = fs::symlink_status(at, ec);
    // symlink_status describes a link itself rather than its target, so a link that points to a
    // folder is refused too.
    if (fs::is_symlink(status) || (fs::exists(status) && !fs::is_directory(status))) {
      *why = Utf8Text(at) + ": not a folder (a link is not followed)";
      return nullptr;
    }
    if (!fs::exists(status) && !fs::create_directory(at, ec)) {
      *why = "cannot create " + Utf8Text(at) + ": " + ec.message();
      return nullptr;
    }
  }
  at /= Utf8Path(path.back());
  // A link where the file goes is removed, not followed, before the file is opened.
  if (fs::is_symlink(fs::symlink_status(at, ec))) fs::remove(at, ec);
  std::FILE* file = _wfopen(at.c_str(), L"wb");
  if (file == nullptr) *why = "cannot create " + Utf8Text(at) + ": " + std::strerror(errno);
  return file;
}

#else

std::FILE* CreateMemberFile(const std::string& outDir, const std::vector<std::string>& path,
                            std::string* why) {
  if (path.empty()) {
    *why = "no usable name";
    return nullptr;
  }
  int folder = open(outDir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder < 0) {
    *why = "cannot open " + outDir + ": " + std::strerror(errno);
    return nullptr;
  }
  std::string done = outDir;
  for (size_t i = 0; i + 1 < path.size(); ++i) {
    done += "/" + path[i];
    // An existing entry is accepted here; the following openat with O_NOFOLLOW and O_DIRECTORY is
    // what refuses links and non-folders.
    if (mkdirat(folder, path[i].c_str(), 0755) != 0 && errno != EEXIST) {
      *why = "cannot create " + done + ": " + std::strerror(errno);
      close(folder);
      return nullptr;
    }
    const int next =
        openat(folder, path[i].c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    const int error = errno;
    close(folder);
    if (next < 0) {
      *why = done + (error == ELOOP || error == ENOTDIR ? ": not a folder (a link is not followed)"
                                                        : ": " + std::string(std::strerror(error)));
      return nullptr;
    }
    // Each step opens the next folder relative to the previous descriptor, so the path is never
    // resolved by name from the output folder again.
    folder = next;
  }
  const char* leaf = path.back().c_str();
  int fd = openat(folder, leaf, O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
  // O_NOFOLLOW makes a link in the leaf position fail with ELOOP; the retry uses O_EXCL, so after
  // the unlink the name must be created afresh.
  if (fd < 0 && errno == ELOOP) {
    // A link stands where the file goes: the link goes, never its target.
    unlinkat(folder, leaf, 0);
    fd = openat(folder, leaf, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  }
  const int error = errno;
  close(folder);
  std::FILE* file = fd < 0 ? nullptr : fdopen(fd, "wb");
  if (file == nullptr) {
    // When fdopen fails, the descriptor is still open and is closed here.
    if (fd >= 0) close(fd);
    *why = "cannot create " + JoinMemberPath(outDir, path) + ": " + std::strerror(error);
  }
  return file;
}

#endif

}  // namespace pack
