// One INI file as the system's profile functions read and rewrite it.
//
// The text is held as UTF-16 code units, the way the system holds it, and
// converted to and from the system code page (Windows-1252) at the edges, so
// that a UTF-8 or UTF-16 file keeps the characters that code page cannot
// show when another line of it is rewritten.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::sim {

class IniDocument {
 public:
  // How the file's bytes encode its text: a byte-order mark selects UTF-8 or
  // UTF-16, anything else is the system code page.
  enum class Encoding { kAnsi, kUtf8, kUtf16Le, kUtf16Be };

  IniDocument();

  // Any bytes make a document; lines that are neither a section header nor
  // a key keep their text as a key without a value.
  static IniDocument FromBytes(std::string_view bytes);

  // The file as the system writes it back: a section header and one line
  // per entry, each ended by CR LF, blank lines dropped, in the file's
  // encoding (with its byte-order mark).
  std::string ToBytes() const;

  Encoding encoding() const { return encoding_; }

  // Reads. Names and values are in the system code page; section and key
  // are compared without case (ASCII letters only) after trimming blanks.

  // The value as a read returns it: one pair of enclosing quotes removed.
  // Nothing when the section or key is missing or the key has no '='.
  std::optional<std::string> Value(std::string_view section, std::string_view key) const;

  // Named sections in file order, duplicates included.
  std::vector<std::string> SectionNames() const;

  // The keys with a value of the first section of this name (compared
  // untrimmed), without those whose name starts with ';'. Empty when the
  // section is missing.
  std::vector<std::string> KeyNames(std::string_view section) const;

  // Edits; each returns whether the document changed. Only the first section
  // and the first key of a name are touched.
  bool SetValue(std::string_view section, std::string_view key, std::string_view value);
  bool RemoveKey(std::string_view section, std::string_view key);
  bool RemoveSection(std::string_view section);

 private:
  struct Entry {
    std::u16string name;
    std::optional<std::u16string> value;  // none: the line had no '='
  };
  struct Section {
    std::u16string name;  // empty for the lines before the first header
    std::vector<Entry> entries;
  };

  Section* FindSection(std::u16string_view trimmedName);
  const Section* FindSection(std::u16string_view trimmedName) const;
  void ParseLine(std::u16string_view line);

  Encoding encoding_ = Encoding::kAnsi;
  // Never empty: the first section holds the lines before any header.
  std::vector<Section> sections_;
};

}  // namespace platform::sim
