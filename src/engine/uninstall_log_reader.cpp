/*
 * Turns an uninstall log's text back into entries for the removal, bounding everything the text
 * may hold. ReadUninstallLog checks the file's size, reads it whole and hands the text to
 * ParseUninstallLog, which walks it line by line. Each line's kind is matched through the kKinds
 * table, and every skipped line or reached limit becomes a note through a NoteList that caps how
 * many are kept. ParseUninstallKind and UninstallKindName share that one table, so a name and its
 * kind are found the same way in both directions.
 */
#include "engine/uninstall_log_reader.h"

#include <fstream>

namespace engine {
namespace {

struct KindName {
  UninstallKind kind;
  const char* name;
};

// Names match exactly, case included, and each kind appears once, so the two lookups below are
// inverses of each other.
constexpr KindName kKinds[] = {
    {UninstallKind::kTotalFile, "TOTALFILE"}, {UninstallKind::kDir, "DIR"},
    {UninstallKind::kFile, "FILE"},           {UninstallKind::kRegKey, "REGKEY"},
    {UninstallKind::kRegVal, "REGVAL"},       {UninstallKind::kRemKey, "REMKEY"},
    {UninstallKind::kShortcut, "SHORTCUT"},   {UninstallKind::kNtService, "NTSERVICE"},
    {UninstallKind::kRun3rd, "RUN3RD"},       {UninstallKind::kRun3rdCmd, "RUN3RDCMD"},
    {UninstallKind::kRemoveAll, "REMOVEALL"}, {UninstallKind::kIniVal, "INIVAL"},
    {UninstallKind::kEnvAppend, "ENVAPPEND"},
};

// A kind or value shown in a note: cut and with control characters made
// visible, so a hostile line cannot forge lines of the removal's own log.
std::string Shown(std::string_view text) {
  constexpr size_t kShown = 80;
  std::string shown;
  // Bytes below 0x20, such as a tab or a line break, become '?'; a 100-character kind shows as its
  // first 80 characters followed by "...".
  for (char c : text.substr(0, kShown)) shown += static_cast<unsigned char>(c) < 0x20 ? '?' : c;
  if (text.size() > kShown) shown += "...";
  return shown;
}

// Collects notes into the caller's list up to kMaxUninstallNotes and only counts the rest; Finish
// must be called once, after the last Add, for that count to reach the list.
class NoteList {
 public:
  explicit NoteList(std::vector<std::string>& notes) : notes_(notes) {}
  void Finish() {
    // With 130 notes offered, 100 are kept and this adds "30 more notes not shown" as the 101st.
    if (dropped_ > 0) notes_.push_back(std::to_string(dropped_) + " more notes not shown");
  }
  void Add(std::string note) {
    if (notes_.size() < kMaxUninstallNotes)
      notes_.push_back(std::move(note));
    else
      ++dropped_;
  }

 private:
  std::vector<std::string>& notes_;
  size_t dropped_ = 0;
};

}  // namespace

bool ParseUninstallKind(std::string_view text, UninstallKind* kind) {
  for (const KindName& k : kKinds) {
    if (text == k.name) {
      *kind = k.kind;
      return true;
    }
  }
  return false;
}

const char* UninstallKindName(UninstallKind kind) {
  for (const KindName& k : kKinds)
    if (k.kind == kind) return k.name;
  // A kind missing from kKinds gives "?" rather than null, so the result can always be joined into
  // text.
  return "?";
}

UninstallLogContents ParseUninstallLog(std::string_view text) {
  UninstallLogContents contents;
  NoteList notes(contents.notes);
  size_t number = 0;
  for (size_t at = 0; at < text.size();) {
    // Checked before the next line is cut, so exactly kMaxUninstallLogLines lines are read (blank
    // ones counted too), and the note appears only when text remains after them.
    if (number == kMaxUninstallLogLines) {
      notes.Add("uninstall log: more than " + std::to_string(kMaxUninstallLogLines) +
                " lines; the rest is not read");
      contents.complete = false;
      break;
    }
    size_t end = text.find('\n', at);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(at, end - at);
    // For a last line with no line break, end is text.size() and at passes it, ending the loop; a
    // trailing "\n" therefore adds no empty line.
    at = end + 1;
    ++number;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty()) continue;
    const std::string where = "uninstall log line " + std::to_string(number) + ": ";
    // Measured after the '\r' is removed, so a line of exactly kMaxUninstallLineLength characters
    // is still read.
    if (line.size() > kMaxUninstallLineLength) {
      notes.Add(where + "longer than " + std::to_string(kMaxUninstallLineLength) +
                " characters; skipped");
      continue;
    }
    // Only the first '=' splits the line: "FILE=a=b" gives the kind FILE and the value "a=b".
    const size_t equals = line.find('=');
    if (equals == std::string_view::npos) {
      notes.Add(where + "no \"=\" in \"" + Shown(line) + "\"; skipped");
      continue;
    }
    UninstallKind kind;
    if (!ParseUninstallKind(line.substr(0, equals), &kind)) {
      notes.Add(where + "unknown kind \"" + Shown(line.substr(0, equals)) + "\"; skipped");
      continue;
    }
    const std::string_view value = line.substr(equals + 1);
    // A zero or a line break inside a value cannot be a path, a key or a
    // name the engine wrote: no system call would take it as one.
    bool control = false;
    // A '\n' cannot occur here because it ends the line; an empty value passes and is kept as an
    // entry.
    for (char c : value) control = control || c == '\0' || c == '\r';
    if (control) {
      notes.Add(where + "control character in the value; skipped");
      continue;
    }
    contents.entries.push_back({kind, std::string(value)});
  }
  notes.Finish();
  return contents;
}

bool ReadUninstallLog(platform::Files& files, const std::string& path,
                      UninstallLogContents* contents, std::string* error) {
  // Opened at its end so that tellg gives the size before anything is read.
  std::ifstream in(files.NativePath(path), std::ios::binary | std::ios::ate);
  if (!in) {
    *error = "cannot open the uninstall log " + path;
    return false;
  }
  const std::streamoff size = in.tellg();
  // A negative tellg means the size could not be found and is refused like an oversized file; the
  // check also keeps the size small enough for the buffer below.
  if (size < 0 || static_cast<uint64_t>(size) > kMaxUninstallLogBytes) {
    *error = "the uninstall log " + path + " is larger than " +
             std::to_string(kMaxUninstallLogBytes >> 20) + " MB; nothing is removed";
    return false;
  }
  in.seekg(0);
  std::string text(static_cast<size_t>(size), '\0');
  // A file that is shorter now than when its size was taken fails the read and is reported, rather
  // than parsed with zeros at its end.
  in.read(text.data(), size);
  if (!in) {
    *error = "cannot read the uninstall log " + path;
    return false;
  }
  *contents = ParseUninstallLog(text);
  return true;
}

}  // namespace engine
