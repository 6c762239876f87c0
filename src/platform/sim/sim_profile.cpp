#include "platform/sim/sim_profile.h"

#include <filesystem>
#include <fstream>
#include <system_error>

#include "platform/sim/atomic_file.h"
#include "platform/sim/ini_document.h"
#include "platform/sim/profile_answers.h"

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
bool ReplaceFile(const fs::path& path, const std::string& bytes, TempJournal* journal) {
  std::error_code ec;
  fs::file_status old = fs::status(path, ec);
  if (fs::exists(old) && (old.permissions() & fs::perms::owner_write) == fs::perms::none) {
    return false;
  }
  // The temporary file is noted first, so a kill cannot leave it unknown.
  if (journal && !journal->Note(path.string() + ".tmp")) return false;
  return WriteFileAtomically(path.string(), bytes, nullptr);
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
  return AnswerRead(*parsed, section, key, defaultValue, buffer, size);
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
  if (!section || (writable_ && !writable_(file))) return false;
  fs::path path = files_.NativePath(file);
  std::string bytes;
  Load load = ReadFile(path, &bytes);
  if (load == Load::kUnreadable) return false;
  IniDocument doc = load == Load::kRead ? IniDocument::FromBytes(bytes) : IniDocument();
  // Nothing changed: the file is left as it is, and not created.
  if (!ApplyWrite(doc, section, key, value)) return true;
  return ReplaceFile(path, doc.ToBytes(), journal_);
}

}  // namespace platform::sim
