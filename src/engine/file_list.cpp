/*
 * Turns the data.inf text into file records. SplitLines cuts the text into lines, and
 * ParseFileList takes them two at a time as a source path and a record line. ParseRecordLine
 * splits each record line, and CollectDirectories lists the distinct destination folders of the
 * records kept. A refused pair is logged and skipped, and the rest of the list still loads.
 */
#include "engine/file_list.h"

#include "engine/script_number.h"

namespace engine {

namespace {

// A CR, an LF or a CR LF pair ends a line. Empty lines are kept, but a final terminator adds none:
// "a\r\n\nb\n" gives "a", "", "b".
std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find_first_of("\r\n", start);
    if (end == std::string::npos) {
      lines.push_back(text.substr(start));
      break;
    }
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
    if (text[end] == '\r' && start < text.size() && text[start] == '\n') ++start;
  }
  return lines;
}

}  // namespace

bool ParseRecordLine(const std::string& line, FileRecord* record, std::string* why) {
  const size_t star1 = line.find('*');
  // Each later star is searched for only past the one before it; a missing star carries npos
  // forward, so one test covers all three.
  const size_t star2 = star1 == std::string::npos ? star1 : line.find('*', star1 + 1);
  const size_t star3 = star2 == std::string::npos ? star2 : line.find('*', star2 + 1);
  if (star3 == std::string::npos) {
    *why = "missing \"*\"";
    return false;
  }
  const size_t bar = line.find('|', star3 + 1);
  if (bar == std::string::npos) {
    *why = "missing \"|\"";
    return false;
  }
  // Only the folder and the feature are length-checked, and before anything is stored, so a
  // refused line leaves the record untouched. "Destination Computer\<InstallDir>*16*0*0|Main"
  // gives that folder, options 16, os-mask 0, third 0 and feature "Main".
  std::string folder = line.substr(0, star1);
  // The feature is all text after the first bar past the third star, so "*0||Main|" keeps
  // "|Main|", whose bars FeatureSelected strips.
  std::string feature = line.substr(bar + 1);
  if (folder.size() > kMaxFileField || feature.size() > kMaxFileField) {
    *why = "field longer than " + std::to_string(kMaxFileField) + " characters";
    return false;
  }
  record->folder = std::move(folder);
  record->feature = std::move(feature);
  record->options = ScriptInt(std::string_view(line).substr(star1 + 1, star2 - star1 - 1));
  record->osMask = ScriptInt(std::string_view(line).substr(star2 + 1, star3 - star2 - 1));
  record->third = ScriptInt(std::string_view(line).substr(star3 + 1, bar - star3 - 1));
  record->done = 0;
  return true;
}

FileList ParseFileList(const std::string& text, const Logger& log) {
  FileList list;
  // The text ends at its first NUL: a decrypted list carries the
  // container's zero padding after its last line.
  const std::vector<std::string> lines = SplitLines(text.substr(0, text.find('\0')));
  // Index i is the source line (line number i + 1) and i + 1 is the record line (number i + 2),
  // which is the number `where` reports.
  for (size_t i = 0; i + 1 < lines.size(); i += 2) {
    const std::string where = "data.inf line " + std::to_string(i + 2) + ": ";
    const std::string& source = lines[i];
    if (source.size() > kMaxFileField) {
      Log(log, "data.inf line " + std::to_string(i + 1) + ": source path longer than " +
                   std::to_string(kMaxFileField) + " characters, record refused");
      continue;
    }
    const size_t slash = source.rfind('\\');
    FileRecord record;
    record.sourceLine = source;
    record.fileName = slash == std::string::npos ? source : source.substr(slash + 1);
    std::string why;
    if (!ParseRecordLine(lines[i + 1], &record, &why)) {
      Log(log, where + why + ", record refused");
      continue;
    }
    // A source path ending in a backslash gives no file name; only an empty-folder marker record
    // may lack one.
    if (record.fileName.empty() && record.folder.find("rcsemptyfolder") == std::string::npos) {
      Log(log, "data.inf line " + std::to_string(i + 1) + ": no file name, record refused");
      continue;
    }
    list.records.push_back(std::move(record));
  }
  if (lines.size() % 2 != 0)
    Log(log, "data.inf line " + std::to_string(lines.size()) +
                 ": source path without a record line, ignored");
  list.directories = CollectDirectories(list.records, log);
  return list;
}

std::vector<std::string> CollectDirectories(const std::vector<FileRecord>& records,
                                            const Logger& log) {
  std::vector<std::string> directories;
  size_t refused = 0;
  for (const FileRecord& record : records) {
    std::string folder = record.folder;
    if (!folder.empty() && folder.back() == '\\') folder.pop_back();
    bool known = false;
    // The comparison is exact and case-sensitive, after one trailing backslash is removed: "C:\A\"
    // and "C:\A" share an entry, but "C:\a" gets its own. Entries keep first-seen order.
    for (const std::string& d : directories)
      if (d == folder) {
        known = true;
        break;
      }
    if (known) continue;
    if (directories.size() >= kMaxDirectories) {
      ++refused;
      continue;
    }
    directories.push_back(std::move(folder));
  }
  if (refused)
    Log(log, "data.inf: " + std::to_string(refused) + " folders past the " +
                 std::to_string(kMaxDirectories) + "th not created");
  return directories;
}

}  // namespace engine
