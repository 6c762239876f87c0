/*
 * Reads a cabinet through the archive reader to list, test or extract its members, following the
 * set's later parts except in list mode. RunCabSession creates the reader with stdio callbacks,
 * wrapping open, write and close, and passes one Session to each FDICopy call. Notify recovers
 * that Session from pv, reports members to on_member, creates member files, stamps them once
 * closed, records the next part's name and keeps the failure text. In test mode members go to a
 * sink handle whose writes count as done and are discarded. The Session's counts and failure
 * become the CabSessionResult.
 */
#include "cab_reader_session.h"

#include <cctype>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <system_error>

#include "archive/fdi.h"
#include "archive/fdi_stdio.h"
#include "member_path.h"

namespace pack {
namespace {

namespace fs = std::filesystem;
using archive::FdiNotification;
using archive::FdiNotificationType;

// The attribute bit that marks a stored name as UTF-8.
constexpr uint16_t kNameIsUtf8 = 0x80;

// Stands in for a file handle when members are decoded but not kept.
char g_sink;
// The sink is the address of a static byte, a fixed value that SessionWrite and SessionClose
// recognise and never pass on to stdio.
const intptr_t kSinkHandle = reinterpret_cast<intptr_t>(&g_sink);

std::string LowerAscii(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

uint32_t SessionWrite(intptr_t handle, const void* buffer, uint32_t count) {
  if (handle == kSinkHandle) return count;
  return archive::StdioWrite(handle, buffer, count);
}
// Opens a cabinet; when the exact name is missing, a file of that name in
// another case is taken (sets made on Windows name their parts in any case).
intptr_t SessionOpen(const char* name, int flags, int permission) {
  intptr_t handle = archive::StdioOpen(name, flags, permission);
  // The case-blind search runs only when the exact open failed and the low two flag bits are
  // clear. For example, a request for DATA2.CAB finds data2.cab in the same folder, and the first
  // matching entry that opens wins; a folder that cannot be listed sets ec and yields -1.
  if (handle != -1 || (flags & 0x0003) != 0) return handle;
  const fs::path wanted(name);
  const fs::path folder = wanted.has_parent_path() ? wanted.parent_path() : fs::path(".");
  const std::string lower = LowerAscii(wanted.filename().string());
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(folder, ec)) {
    if (LowerAscii(entry.path().filename().string()) != lower) continue;
    handle = archive::StdioOpen(entry.path().string().c_str(), flags, permission);
    if (handle != -1) return handle;
  }
  return -1;
}

int SessionClose(intptr_t handle) {
  return handle == kSinkHandle ? 0 : archive::StdioClose(handle);
}

// RunCabSession fills these fields by position, so their order matters; on_member points at the
// caller's function and is valid only during RunCabSession.
struct Session {
  CabMode mode;
  fs::path out_dir;
  const std::function<void(const CabMember&)>* on_member;
  std::string next_cabinet;
  std::string failure;
  int next_cabinet_error = 0;  // why the set could not be followed
  fs::path current_file;
  int files = 0;
  int skipped = 0;
};

void ApplyTimeAndAttributes(const fs::path& path, uint16_t date, uint16_t time,
                            uint16_t attributes) {
  std::tm local{};
  // DOS date and time fields: the year counts from 1980 while tm_year counts from 1900, hence +80;
  // the month starts at 1 while tm_mon starts at 0, hence -1; seconds come in two-second steps.
  // tm_isdst -1 lets mktime decide daylight time, and a stamp mktime rejects leaves the file time
  // unchanged.
  local.tm_year = ((date >> 9) & 0x7F) + 80;
  local.tm_mon = ((date >> 5) & 0x0F) - 1;
  local.tm_mday = date & 0x1F;
  local.tm_hour = (time >> 11) & 0x1F;
  local.tm_min = (time >> 5) & 0x3F;
  local.tm_sec = (time & 0x1F) * 2;
  local.tm_isdst = -1;
  std::time_t stamp = std::mktime(&local);
  std::error_code ignored;
  if (stamp != static_cast<std::time_t>(-1)) {
    auto system = std::chrono::system_clock::from_time_t(stamp);
    fs::last_write_time(path, std::chrono::file_clock::from_sys(system), ignored);
  }
  // Only read-only has a meaning on every host; hidden, system and archive
  // have none outside Windows.
  if (attributes & 0x01) {
    // Removing every write bit is how read-only is expressed on the host; a failure is ignored, as
    // for the time.
    fs::permissions(path, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove, ignored);
  }
}

intptr_t Notify(FdiNotificationType type, FdiNotification* n) {
  Session& s = *static_cast<Session*>(n->pv);
  switch (type) {
    case archive::kFdintCabinetInfo:
      // A null psz1 becomes empty, which RunCabSession takes as the end of the set.
      s.next_cabinet = n->psz1 != nullptr ? n->psz1 : "";
      return 0;
    case archive::kFdintCopyFile: {
      CabMember member{n->psz1,   static_cast<uint32_t>(n->cb), n->date, n->time, n->attribs,
                       n->iFolder};
      if (*s.on_member) (*s.on_member)(member);
      // List mode reports the member and returns 0 without counting it or creating anything.
      if (s.mode == CabMode::kList) return 0;
      ++s.files;
      if (s.mode == CabMode::kTest) return kSinkHandle;
      // Names flagged as UTF-8 are written as valid UTF-8.
      const std::string name =
          (n->attribs & kNameIsUtf8) != 0 ? ReplaceInvalidUtf8(member.name) : member.name;
      const std::vector<std::string> path = SafeMemberPath(name);
      if (path.empty()) {
        std::fprintf(stderr, "quillon-pack: skipping member with unusable name '%s'\n", n->psz1);
        ++s.skipped;
        return 0;
      }
      // Set before the file is created so that the close notice can stamp it and name it in its
      // failure text.
      s.current_file = JoinMemberPath(s.out_dir.string(), path);
      std::string why;
      std::FILE* file = CreateMemberFile(s.out_dir.string(), path, &why);
      if (file == nullptr) {
        s.failure = why;
        return -1;
      }
      return reinterpret_cast<intptr_t>(file);
    }
    case archive::kFdintCloseFileInfo:
      if (n->hf == kSinkHandle) return 1;
      if (archive::StdioClose(n->hf) != 0) {
        s.failure = "cannot write " + s.current_file.string();
        return 0;
      }
      // Stamping comes after the close so that the final flush cannot move the modified time
      // again.
      ApplyTimeAndAttributes(s.current_file, n->date, n->time, n->attribs);
      return 1;
    case archive::kFdintNextCabinet:
      if (n->fdie != archive::kFdiErrorNone) {
        // The reader's code for the missing part is kept, so RunCabSession reports it in place of
        // error.code.
        s.next_cabinet_error = n->fdie;
        s.failure = std::string("cannot open the next cabinet ") + n->psz3 + n->psz1 + " (" +
                    archive::FdiErrorText(n->fdie) + ")";
        return -1;
      }
      return 0;
    case archive::kFdintPartialFile:
      if (s.mode == CabMode::kList && *s.on_member) {
        CabMember member;
        member.name = n->psz1;
        member.partial = true;
        (*s.on_member)(member);
      }
      return 0;
    case archive::kFdintEnumerate:
    default:
      return 0;
  }
}

}  // namespace

std::string FormatDosDateTime(uint16_t date, uint16_t time) {
  char text[32];
  // Uses the same field layout as ApplyTimeAndAttributes: a year field y prints as 1980+y, and a
  // seconds field of 10 prints as 20.
  std::snprintf(text, sizeof(text), "%04d-%02d-%02d %02d:%02d:%02d", ((date >> 9) & 0x7F) + 1980,
                (date >> 5) & 0x0F, date & 0x1F, (time >> 11) & 0x1F, (time >> 5) & 0x3F,
                (time & 0x1F) * 2);
  return text;
}

CabSessionResult RunCabSession(const std::string& cabinet, CabMode mode, const std::string& out_dir,
                               const std::function<void(const CabMember&)>& on_member) {
  CabSessionResult result;
  Session session{mode, fs::path(out_dir), &on_member, {}, {}, 0, {}, 0, 0};
  archive::FdiErrorRecord error;
  archive::FdiContext* fdi = archive::FDICreate(
      archive::StdioAlloc, archive::StdioFree, SessionOpen, archive::StdioRead, SessionWrite,
      SessionClose, archive::StdioSeek, archive::kFdiCpu80386, &error);
  if (fdi == nullptr) {
    result.error_code = error.code;
    result.message = "cannot create the cabinet reader";
    return result;
  }
  fs::path path(cabinet);
  // The first cabinet's folder is reused for every later part, so a set's parts must sit in one
  // folder.
  std::string folder = path.has_parent_path() ? path.parent_path().string() + "/" : "";
  std::string name = path.filename().string();
  bool ok = true;
  // A set has at most 65536 parts; the bound also stops a set naming itself.
  for (int part = 0; ok && part < 65536; ++part) {
    session.next_cabinet.clear();
    ok = archive::FDICopy(fdi, name.c_str(), folder.c_str(), 0, Notify, nullptr, &session);
    // List mode stops after the first cabinet; otherwise the loop follows the name that
    // CabinetInfo recorded until that name is empty.
    if (!ok || mode == CabMode::kList || session.next_cabinet.empty()) break;
    name = session.next_cabinet;
  }
  if (!ok) {
    // A set that could not be followed ends as an abort; the cause is what
    // the reader reported for the missing part.
    result.error_code = session.next_cabinet_error != 0 ? session.next_cabinet_error : error.code;
    result.message = session.failure;
  }
  archive::FDIDestroy(fdi);
  result.ok = ok;
  result.files = session.files;
  result.skipped = session.skipped;
  return result;
}

}  // namespace pack
