/*
 * Holds INI-style text as ordered sections of ordered entries and writes it back in the encoding
 * it came in. FromBytes chooses UTF-8, UTF-16 LE or UTF-16 BE from a leading mark, or the code
 * page when there is none, converts to UTF-16 and passes each line to ParseLine. sections_[0] is
 * the unnamed section for lines before the first header, and no call removes it, so sections_ is
 * never empty. Lookups take code-page strings cut at a zero and compare names through
 * SameProfileName, and edits change the lists in place so other lines keep their order.
 */
#include "platform/sim/ini_document.h"

#include <array>
#include <cstdint>

#include "platform/windows_text.h"

namespace platform::sim {
namespace {

// Windows-1252 bytes 0x80..0x9F; the rest of the code page is Latin-1.
constexpr std::array<char16_t, 32> kCp1252High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

constexpr char16_t kReplacement = 0xFFFD;

// Bytes 0x80..0x9F go through the table; every other byte is its own code point, so 0xE9 stays
// U+00E9.
std::u16string AnsiToWide(std::string_view text) {
  std::u16string out;
  out.reserve(text.size());
  for (unsigned char c : text) {
    out += (c >= 0x80 && c < 0xA0) ? kCp1252High[c - 0x80] : static_cast<char16_t>(c);
  }
  return out;
}

// Characters outside the code page read as '?'.
std::string WideToAnsi(std::u16string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char16_t c : text) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
      out += static_cast<char>(c);
      continue;
    }
    char mapped = '?';
    // A linear search of the 32 entries; a hit gives byte 0x80 plus its index.
    for (size_t i = 0; i < kCp1252High.size(); ++i) {
      if (kCp1252High[i] == c) mapped = static_cast<char>(0x80 + i);
    }
    out += mapped;
  }
  return out;
}

// Each ill-formed sequence reads as one replacement character.
std::u16string Utf8ToWide(std::string_view bytes) {
  std::u16string out;
  size_t i = 0;
  while (i < bytes.size()) {
    unsigned char lead = bytes[i];
    if (lead < 0x80) {
      out += lead;
      ++i;
      continue;
    }
    size_t length = 0;
    uint32_t code = 0;
    uint32_t minimum = 0;
    // The lead byte fixes the length, the bits it carries and the smallest code point that length
    // may encode. Bytes 0x80..0xC1 and 0xF5 and up lead nothing and each become one replacement.
    if (lead >= 0xC2 && lead <= 0xDF) {
      length = 2, code = lead & 0x1F, minimum = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      length = 3, code = lead & 0x0F, minimum = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      length = 4, code = lead & 0x07, minimum = 0x10000;
    }
    if (length == 0) {
      out += kReplacement;
      ++i;
      continue;
    }
    // Stops at a missing byte or one not of the form 10xxxxxx. Bytes taken so far are skipped, and
    // the offending byte is read again as a new lead.
    size_t used = 1;
    bool ok = true;
    while (used < length) {
      if (i + used >= bytes.size() ||
          (static_cast<unsigned char>(bytes[i + used]) & 0xC0) != 0x80) {
        ok = false;
        break;
      }
      code = (code << 6) | (static_cast<unsigned char>(bytes[i + used]) & 0x3F);
      ++used;
    }
    i += used;
    // Overlong forms, surrogate halves and values past U+10FFFF are refused. Example: E2 82 AC
    // builds 2, then 0x82, then 0x20AC, which is at least 0x800, so it becomes one unit.
    if (!ok || code < minimum || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
      out += kReplacement;
    } else if (code >= 0x10000) {
      // Above U+FFFF, two units: U+1F600 minus 0x10000 is 0xF600, giving 0xD83D and 0xDE00.
      code -= 0x10000;
      out += static_cast<char16_t>(0xD800 + (code >> 10));
      out += static_cast<char16_t>(0xDC00 + (code & 0x3FF));
    } else {
      out += static_cast<char16_t>(code);
    }
  }
  return out;
}

// Encodes in 1 to 4 bytes; WideToUtf8 never passes more than U+10FFFF. U+00E9 gives C3 A9.
void AppendUtf8(uint32_t code, std::string* out) {
  if (code < 0x80) {
    *out += static_cast<char>(code);
  } else if (code < 0x800) {
    *out += static_cast<char>(0xC0 | (code >> 6));
    *out += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    *out += static_cast<char>(0xE0 | (code >> 12));
    *out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    *out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    *out += static_cast<char>(0xF0 | (code >> 18));
    *out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    *out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    *out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

// Joins a high surrogate with a following low one; a lone half of either kind becomes U+FFFD.
std::string WideToUtf8(std::u16string_view text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    uint32_t c = text[i];
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
        text[i + 1] <= 0xDFFF) {
      c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
      ++i;
    } else if (c >= 0xD800 && c <= 0xDFFF) {
      c = kReplacement;
    }
    AppendUtf8(c, &out);
  }
  return out;
}

// A trailing odd byte is dropped.
std::u16string Utf16ToWide(std::string_view bytes, bool bigEndian) {
  std::u16string out;
  out.reserve(bytes.size() / 2);
  // Bytes 41 00 read as U+0041 little-endian and as U+4100 big-endian.
  for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
    unsigned char a = bytes[i];
    unsigned char b = bytes[i + 1];
    out += static_cast<char16_t>(bigEndian ? (a << 8 | b) : (b << 8 | a));
  }
  return out;
}

std::string WideToUtf16(std::u16string_view text, bool bigEndian) {
  std::string out;
  out.reserve(text.size() * 2);
  for (char16_t c : text) {
    char hi = static_cast<char>(c >> 8);
    char lo = static_cast<char>(c & 0xFF);
    out += bigEndian ? hi : lo;
    out += bigEndian ? lo : hi;
  }
  return out;
}

// The blanks trimmed around names and values: ASCII white space only.
bool IsBlank(char16_t c) {
  return c == u' ' || c == u'\t' || c == u'\n' || c == u'\v' || c == u'\f' || c == u'\r';
}

std::u16string_view TrimLeft(std::u16string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  return s;
}

std::u16string_view TrimRight(std::u16string_view s) {
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

std::u16string_view Trim(std::u16string_view s) {
  return TrimRight(TrimLeft(s));
}

// Names and values are used as zero-terminated strings: a zero byte in a
// line ends the name or value there.
std::u16string UpToZero(std::u16string_view s) {
  size_t zero = s.find(u'\0');
  return std::u16string(zero == std::u16string_view::npos ? s : s.substr(0, zero));
}

std::u16string FromApi(std::string_view text) {
  return UpToZero(AnsiToWide(text));
}

}  // namespace

// ParseLine always appends to sections_.back(), so one section must exist before any line is read.
IniDocument::IniDocument() : sections_(1) {}

IniDocument IniDocument::FromBytes(std::string_view bytes) {
  IniDocument doc;
  std::u16string text;
  // The mark is dropped before decoding and sets the encoding ToBytes writes back.
  if (bytes.starts_with("\xEF\xBB\xBF")) {
    doc.encoding_ = Encoding::kUtf8;
    text = Utf8ToWide(bytes.substr(3));
  } else if (bytes.starts_with("\xFF\xFE")) {
    doc.encoding_ = Encoding::kUtf16Le;
    text = Utf16ToWide(bytes.substr(2), false);
  } else if (bytes.starts_with("\xFE\xFF")) {
    doc.encoding_ = Encoding::kUtf16Be;
    text = Utf16ToWide(bytes.substr(2), true);
  } else {
    text = AnsiToWide(bytes);
  }
  std::u16string_view rest = text;
  while (!rest.empty()) {
    // CR and LF each end a line, so CR LF leaves an empty line between them, which ParseLine
    // skips; blank lines are not kept. The last line needs no end.
    size_t end = rest.find_first_of(u"\r\n");
    if (end == std::u16string_view::npos) end = rest.size();
    doc.ParseLine(rest.substr(0, end));
    rest.remove_prefix(end < rest.size() ? end + 1 : end);
  }
  return doc;
}

// A line starting with '[' that holds a ']' opens a section named by the trimmed text up to the
// last ']': "[ a ] x" names "a". Any other line, including a comment or a '[' line without ']',
// becomes an entry of the last section; without '=', it has no value.
void IniDocument::ParseLine(std::u16string_view line) {
  line = TrimLeft(line);
  if (line.empty()) return;
  if (line.front() == u'[') {
    size_t close = line.rfind(u']');
    if (close != std::u16string_view::npos) {
      // Text after the closing bracket is ignored.
      sections_.push_back(Section{UpToZero(Trim(line.substr(1, close - 1))), {}});
      return;
    }
  }
  Entry entry;
  size_t equals = line.find(u'=');
  if (equals == std::u16string_view::npos) {
    entry.name = UpToZero(TrimRight(line));
  } else {
    entry.name = UpToZero(TrimRight(line.substr(0, equals)));
    entry.value = UpToZero(Trim(line.substr(equals + 1)));
  }
  sections_.back().entries.push_back(std::move(entry));
}

// Writes CR LF after every line, a header only for named sections, and '=' only for entries with a
// value, so "a = b" read from a file comes back as "a=b".
std::string IniDocument::ToBytes() const {
  std::u16string text;
  for (const Section& section : sections_) {
    if (!section.name.empty()) text += u"[" + section.name + u"]\r\n";
    for (const Entry& entry : section.entries) {
      text += entry.name;
      if (entry.value) text += u"=" + *entry.value;
      text += u"\r\n";
    }
  }
  switch (encoding_) {
    case Encoding::kUtf8:
      return "\xEF\xBB\xBF" + WideToUtf8(text);
    case Encoding::kUtf16Le:
      return "\xFF\xFE" + WideToUtf16(text, false);
    case Encoding::kUtf16Be:
      return "\xFE\xFF" + WideToUtf16(text, true);
    case Encoding::kAnsi:
      break;
  }
  return WideToAnsi(text);
}

IniDocument::Section* IniDocument::FindSection(std::u16string_view trimmedName) {
  for (Section& section : sections_) {
    if (SameProfileName(section.name, trimmedName)) return &section;
  }
  return nullptr;
}

const IniDocument::Section* IniDocument::FindSection(std::u16string_view trimmedName) const {
  return const_cast<IniDocument*>(this)->FindSection(trimmedName);
}

std::optional<std::string> IniDocument::Value(std::string_view section,
                                              std::string_view key) const {
  // The first section of a matching name wins; later ones with the same name are never searched.
  const Section* found = FindSection(Trim(FromApi(section)));
  if (!found) return std::nullopt;
  std::u16string wantedKey = FromApi(key);
  std::u16string_view trimmedKey = Trim(wantedKey);
  for (const Entry& entry : found->entries) {
    if (!SameProfileName(entry.name, trimmedKey)) continue;
    // The first key of the name decides, even when it has no value.
    if (!entry.value) return std::nullopt;
    std::u16string_view value = *entry.value;
    // Only one pair of matching quotes is removed: 'x' gives x, 'x" is kept whole, and two quotes
    // alone give an empty string.
    if (value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'') &&
        value.back() == value.front()) {
      value = value.substr(1, value.size() - 2);
    }
    return WideToAnsi(value);
  }
  return std::nullopt;
}

std::vector<std::string> IniDocument::SectionNames() const {
  std::vector<std::string> names;
  for (const Section& section : sections_) {
    if (!section.name.empty()) names.push_back(WideToAnsi(section.name));
  }
  return names;
}

// Lists entries that have '=' and whose name does not start with ';', in file order, duplicates
// included.
std::vector<std::string> IniDocument::KeyNames(std::string_view section) const {
  std::vector<std::string> names;
  const Section* found = FindSection(FromApi(section));
  if (!found) return names;
  for (const Entry& entry : found->entries) {
    if (!entry.value || (!entry.name.empty() && entry.name.front() == u';')) continue;
    names.push_back(WideToAnsi(entry.name));
  }
  return names;
}

// Returns false only when the key already holds this value once leading blanks are dropped. An
// entry found without '=' gains one, and new sections and keys go at the end.
bool IniDocument::SetValue(std::string_view section, std::string_view key, std::string_view value) {
  std::u16string sectionName = FromApi(section);
  std::u16string keyName = FromApi(key);
  std::u16string newValue(TrimLeft(FromApi(value)));
  Section* target = FindSection(Trim(sectionName));
  if (!target) {
    // New names keep trailing blanks; only leading ones are dropped.
    sections_.push_back(Section{std::u16string(TrimLeft(sectionName)), {}});
    target = &sections_.back();
  }
  for (Entry& entry : target->entries) {
    // Only the first matching entry changes; later ones with the same name stay.
    if (!SameProfileName(entry.name, Trim(keyName))) continue;
    if (entry.value && *entry.value == newValue) return false;
    entry.value = std::move(newValue);
    return true;
  }
  target->entries.push_back(Entry{std::u16string(TrimLeft(keyName)), std::move(newValue)});
  return true;
}

bool IniDocument::RemoveKey(std::string_view section, std::string_view key) {
  Section* target = FindSection(Trim(FromApi(section)));
  if (!target) return false;
  std::u16string keyName = FromApi(key);
  for (auto it = target->entries.begin(); it != target->entries.end(); ++it) {
    if (SameProfileName(it->name, Trim(keyName))) {
      target->entries.erase(it);
      return true;
    }
  }
  return false;
}

bool IniDocument::RemoveSection(std::string_view section) {
  std::u16string name = FromApi(section);
  for (auto it = sections_.begin(); it != sections_.end(); ++it) {
    if (!SameProfileName(it->name, Trim(name))) continue;
    // The unnamed first section is emptied rather than erased, so sections_ stays non-empty.
    if (it == sections_.begin()) {
      // The lines before the first header go; their place stays.
      it->entries.clear();
      return true;
    }
    sections_.erase(it);
    return true;
  }
  return false;
}

}  // namespace platform::sim
