#include "platform/sim/sim_profile.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string_view>
#include <system_error>
#include <vector>

#include "platform/sim/atomic_file.h"
#include "platform/sim/ini_document.h"

namespace platform::sim {
namespace {

namespace fs = std::filesystem;

enum class Load { kRead, kMissing, kUnreadable };

// The file's bytes; a missing file is an empty document for reads and a new
// file for writes.
Load ReadFile(const fs::path& path, std::string* bytes) {
  std::error_code ec;
  fs::file_status status = fs::status(path, ec);
  if (!fs::exists(status)) return Load::kMissing;
  if (!fs::is_regular_file(status)) return Load::kUnreadable;
  uint64_t size = fs::file_size(path, ec);
  if (ec || size > SimProfile::kMaxFileSize) return Load::kUnreadable;
  std::ifstream in(path, std::ios::binary);
  if (!in) return Load::kUnreadable;
  bytes->assign(size, '\0');
  in.read(bytes->data(), static_cast<std::streamsize>(size));
  bytes->resize(static_cast<size_t>(in.gcount()));
  return Load::kRead;
}

// A read-only file is refused as the system refuses it; otherwise the new
// content replaces the file whole, so that a reader never sees half of it.
bool ReplaceFile(const fs::path& path, const std::string& bytes) {
  std::error_code ec;
  fs::file_status old = fs::status(path, ec);
  if (fs::exists(old) && (old.permissions() & fs::perms::owner_write) == fs::perms::none) {
    return false;
  }
  return WriteFileAtomically(path.string(), bytes, nullptr);
}

// Copies a string the way the system copies one value: cut to size - 1
// characters and zero-terminated.
uint32_t CopyString(std::string_view text, char* buffer, uint32_t size) {
  size_t n = std::min<size_t>(text.size(), size - 1);
  std::memcpy(buffer, text.data(), n);
  buffer[n] = '\0';
  return static_cast<uint32_t>(n);
}

// The bytes the system copies for a list of zero-terminated names closed by
// a second zero. The whole list is copied only when it leaves a byte free;
// otherwise the first size - 2 bytes of it, closed by a single zero.
std::string ListBytes(const std::vector<std::string>& names, uint32_t size) {
  std::string list;
  for (const std::string& name : names) {
    list += name;
    list += '\0';
  }
  list += '\0';
  if (list.size() <= size - 1) return list;
  list.resize(size >= 2 ? size - 2 : 0);
  list += '\0';
  return list;
}

// Copies the bytes of ListBytes; the count excludes the closing zero.
uint32_t CopyList(const std::string& bytes, char* buffer) {
  std::memcpy(buffer, bytes.data(), bytes.size());
  return static_cast<uint32_t>(bytes.size() - 1);
}

// The default loses trailing spaces (one character always stays) and one
// pair of enclosing quotes.
std::string_view CleanDefault(const char* defaultValue) {
  std::string_view text = defaultValue ? defaultValue : "";
  while (text.size() > 1 && text.back() == ' ') text.remove_suffix(1);
  if (text.size() >= 2 && (text.front() == '"' || text.front() == '\'') &&
      text.back() == text.front()) {
    text = text.substr(1, text.size() - 2);
  }
  return text;
}

}  // namespace

uint32_t SimProfile::GetString(const char* section, const char* key, const char* defaultValue,
                               char* buffer, uint32_t size, const std::string& file) {
  if (!buffer || size == 0) return 0;
  std::string bytes;
  fs::path path = files_.NativePath(file);
  Load load = ReadFile(path, &bytes);
  auto parsed = load == Load::kRead ? Parse(path.string(), std::move(bytes))
                                    : std::make_shared<const IniDocument>();
  const IniDocument& doc = *parsed;
  if (!section) return CopyList(ListBytes(doc.SectionNames(), size), buffer);
  if (!key) {
    // A key list that would read as an empty string gives the default
    // instead: no keys, a first key with an empty name, or a cut to nothing.
    std::string list = ListBytes(doc.KeyNames(section), size);
    if (list[0] != '\0') return CopyList(list, buffer);
  } else if (std::optional<std::string> value = doc.Value(section, key)) {
    return CopyString(*value, buffer, size);
  }
  return CopyString(CleanDefault(defaultValue), buffer, size);
}

std::shared_ptr<const IniDocument> SimProfile::Parse(const std::string& path, std::string bytes) {
  std::lock_guard<std::mutex> hold(parsedLock_);
  for (auto it = parsed_.begin(); it != parsed_.end(); ++it) {
    if (it->path != path || it->bytes != bytes) continue;
    parsed_.splice(parsed_.begin(), parsed_, it);
    return parsed_.front().document;
  }
  auto document = std::make_shared<const IniDocument>(IniDocument::FromBytes(bytes));
  parsed_.push_front({path, std::move(bytes), document});
  if (parsed_.size() > kParsedKept) parsed_.pop_back();
  return document;
}

bool SimProfile::WriteString(const char* section, const char* key, const char* value,
                             const std::string& file) {
  if (!section) return false;
  fs::path path = files_.NativePath(file);
  std::string bytes;
  Load load = ReadFile(path, &bytes);
  if (load == Load::kUnreadable) return false;
  IniDocument doc = load == Load::kRead ? IniDocument::FromBytes(bytes) : IniDocument();
  bool changed = !key     ? doc.RemoveSection(section)
                 : !value ? doc.RemoveKey(section, key)
                          : doc.SetValue(section, key, value);
  // Nothing changed: the file is left as it is, and not created.
  if (!changed) return true;
  return ReplaceFile(path, doc.ToBytes());
}

}  // namespace platform::sim
