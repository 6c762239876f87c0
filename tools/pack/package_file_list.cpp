/*
 * Parses the data.inf file list into records and a copy of its text with normalized line ends.
 * SplitLines breaks the text at CR, LF or CR LF. ParseFileList then takes the lines two at a time
 * as source path and record line, checks both, splits the record at its three stars and bar, and
 * sorts the entry into an empty-folder marker, a web address or a local file. Each accepted pair
 * is appended to FileList::text with CR LF ends, so the text holds the kept records in the same
 * order as the records vector.
 */
#include "package_file_list.h"

#include <cstdlib>

#include "pack_error.h"
#include "platform/windows_text.h"

namespace pack {

namespace {

// The engine keeps each field in 455 bytes.
constexpr std::size_t kMaxField = 454;
// Compared against half the line count, since each record takes two lines.
constexpr std::size_t kMaxRecords = 100000;

std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::string current;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\r' || c == '\n') {
      lines.push_back(current);
      current.clear();
      // A CR LF pair ends one line, and a lone CR or LF also ends a line, so "a\r\nb" gives two
      // lines, not three.
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else {
      current.push_back(c);
    }
  }
  // Decrypted lists end in zero padding; a final line without an end counts.
  while (!current.empty() && current.back() == '\0') current.pop_back();
  if (!current.empty()) lines.push_back(current);
  return lines;
}

std::string At(std::size_t line) {
  return "data.inf line " + std::to_string(line) + ": ";
}

// As the engine tells them apart: these records are downloaded at install.
bool IsWebAddress(const std::string& s) {
  // A scheme anywhere in the string counts, not only at its start.
  for (const char* scheme : {"http://", "https://", "ftp://"})
    if (s.find(scheme) != std::string::npos) return true;
  return false;
}

}  // namespace

FileList ParseFileList(const std::string& text) {
  FileList list;
  std::vector<std::string> lines = SplitLines(text);
  // Trailing blank lines are an editor's habit, not a record.
  while (!lines.empty() && lines.back().empty()) lines.pop_back();
  if (lines.size() % 2 != 0)
    throw PackError(At(lines.size()) + "source path without its record line");
  if (lines.size() / 2 > kMaxRecords)
    throw PackError("data.inf: more than " + std::to_string(kMaxRecords) + " files");

  for (std::size_t i = 0; i < lines.size(); i += 2) {
    FileListRecord rec;
    rec.line = i + 1;
    rec.source = lines[i];
    rec.record = lines[i + 1];
    // Sources written with '/' are the author's habit on other systems; web
    // addresses keep theirs.
    if (!IsWebAddress(rec.source))
      for (char& c : rec.source)
        if (c == '/') c = '\\';
    // Tab is the only control character allowed; the message names the source's line or, for the
    // record, the line after it.
    for (const std::string* field : {&rec.source, &rec.record}) {
      for (unsigned char c : *field)
        if (c < 0x20 && c != '\t')
          throw PackError(At(field == &rec.source ? rec.line : rec.line + 1) +
                          "control character in the line");
    }
    if (rec.source.empty()) throw PackError(At(rec.line) + "empty source path");
    if (rec.source.size() > kMaxField) throw PackError(At(rec.line) + "source path too long");
    // With no backslash the whole path is the file name; a path ending in a backslash gives an
    // empty name, which is rejected below for local files.
    const std::size_t slash = rec.source.rfind('\\');
    rec.file_name = slash == std::string::npos ? rec.source : rec.source.substr(slash + 1);

    // Each search starts after the previous star, and a miss carries npos forward, so bar is npos
    // whenever any separator is missing. For "dir*3*0*1|Main": star1 = 3, star2 = 5, star3 = 7,
    // bar = 9.
    const std::size_t star1 = rec.record.find('*');
    const std::size_t star2 = star1 == std::string::npos ? star1 : rec.record.find('*', star1 + 1);
    const std::size_t star3 = star2 == std::string::npos ? star2 : rec.record.find('*', star2 + 1);
    const std::size_t bar = star3 == std::string::npos ? star3 : rec.record.find('|', star3 + 1);
    if (bar == std::string::npos)
      throw PackError(At(rec.line + 1) +
                      "record must read folder*options*os-mask*number|feature, not '" + rec.record +
                      "'");
    rec.destination = rec.record.substr(0, star1);
    // strtoul reads only leading digits, so a non-number between the first two stars gives 0; in
    // the example above substr(4, 1) is "3".
    rec.options = static_cast<std::uint32_t>(
        std::strtoul(rec.record.substr(star1 + 1, star2 - star1 - 1).c_str(), nullptr, 10));
    rec.feature = rec.record.substr(bar + 1);
    if (rec.destination.size() > kMaxField || rec.feature.size() > kMaxField)
      throw PackError(At(rec.line + 1) + "folder or feature name too long");

    // Empty-folder markers are tested first, so they pass without the file-name checks below; web
    // sources also skip those checks.
    if (rec.destination.find("rcsemptyfolder") != std::string::npos ||
        rec.file_name.find("rcsemptyfolder") != std::string::npos)
      rec.kind = FileListRecord::Kind::kEmptyFolder;
    else if (IsWebAddress(rec.source))
      rec.kind = FileListRecord::Kind::kWeb;
    else if (rec.file_name.empty() || rec.file_name == "." || rec.file_name == "..")
      throw PackError(At(rec.line) + "source path names no file: '" + rec.source + "'");
    else if (platform::OpenedComponent(rec.file_name) != rec.file_name ||
             !platform::IsWindowsName(rec.file_name))
      // The engine would refuse it at install time; a package must not build.
      throw PackError(At(rec.line) + "file name '" + rec.file_name +
                      "' cannot be installed on Windows (a device name such as CON or aux.txt, "
                      "one of <>:\"|?*, a control character, or a trailing dot or blank)");

    list.text += rec.source + "\r\n" + rec.record + "\r\n";
    list.records.push_back(std::move(rec));
  }
  return list;
}

}  // namespace pack
