// The file list of data.inf: pairs of lines, the file's source path on the
// author's machine, then "folder*options*os-mask*number|feature".
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "engine/engine_log.h"

namespace engine {

// File option bits.
enum FileOption : int {
  kOptReadOnly1 = 1,
  kOptReadOnly2 = 2,
  kOptHidden = 4,
  kOptSystem = 8,
  kOptVital = 16,
  kOptKeepExisting = 32,
  kOptPermanent = 64,
  kOptSelfRegister = 128,
  kOptExpandMacros = 256,
};

// The longest file name, source line, folder or feature a record holds.
constexpr size_t kMaxFileField = 454;
// Distinct destination folders the engine creates.
constexpr size_t kMaxDirectories = 1600;

struct FileRecord {
  std::string fileName;    // the source path's last component
  std::string sourceLine;  // the whole source line
  std::string folder;      // destination, normally "Destination Computer\<InstallDir>"
  std::string feature;     // may carry "|" around the name
  int options = 0;
  int osMask = 0;
  int third = 0;  // carried, not used
  int done = 0;
};

struct FileList {
  std::vector<FileRecord> records;
  // Each record's folder less one trailing backslash, once per exact text.
  std::vector<std::string> directories;
};

// Splits one record line. False, with `why` set, when a "*" or the "|" is
// missing or a field is longer than a record holds.
bool ParseRecordLine(const std::string& line, FileRecord* record, std::string* why);

// Parses the whole text, up to its first NUL byte. Lines end at a carriage
// return, a line feed or both. A pair that cannot be parsed is left out with a log line naming its
// line; so is a lone last line, and folders past the 1600th.
FileList ParseFileList(const std::string& text, const Logger& log = {});

// The directory list of the records, cut at kMaxDirectories with a log line.
std::vector<std::string> CollectDirectories(const std::vector<FileRecord>& records,
                                            const Logger& log = {});

}  // namespace engine
