// The file list of a package (data.inf): pairs of lines, the file's source
// path and its record "folder*options*os-mask*number|feature".
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace pack {

struct FileListRecord {
  enum class Kind { kLocal, kWeb, kEmptyFolder };

  std::size_t line = 0;     // line number of the source path, from 1
  std::string source;       // the source path with '/' turned into '\'
  std::string file_name;    // the part after the last backslash
  std::string destination;  // "Destination Computer\<InstallDir>..."
  std::string record;       // the record line as written
  std::uint32_t options = 0;
  std::string feature;
  Kind kind = Kind::kLocal;
};

struct FileList {
  std::vector<FileListRecord> records;
  std::string text;  // the list again with CR LF line ends, as the engine splits it
};

// Parses data.inf text; throws PackError naming the line of a bad record.
FileList ParseFileList(const std::string& text);

}  // namespace pack
