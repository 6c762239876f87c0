/*
 * Folds and compares Windows names one byte at a time through two 256-entry case tables built at
 * compile time, with the lower-case table made by inverting the upper-case one. SameName,
 * StartsWithNoCase and FoldName all fold through UpperNameChar. SamePath normalises both paths
 * into a key with PathKey and compares the keys. The rest splits paths at their last separator,
 * trims blanks, compares profile names with ASCII-only folding and checks whether a name can be
 * used for a file.
 */
#include "platform/windows_text.h"

#include <array>

namespace platform {

namespace {

using CaseTable = std::array<unsigned char, 256>;

// Every entry starts as its own byte, so any byte without a pair maps to itself; ASCII letters
// drop by 0x20, so 'a' (0x61) gives 'A' (0x41).
constexpr CaseTable MakeUpperTable() {
  CaseTable table{};
  for (int c = 0; c < 256; ++c) table[c] = static_cast<unsigned char>(c);
  for (int c = 'a'; c <= 'z'; ++c) table[c] = static_cast<unsigned char>(c - 0x20);
  for (int c = 0xE0; c <= 0xFE; ++c) {
    if (c != 0xF7) table[c] = static_cast<unsigned char>(c - 0x20);
  }
  // The four letter pairs the code page keeps in 0x80-0x9F.
  table[0x9A] = 0x8A;  // s caron
  table[0x9C] = 0x8C;  // oe
  table[0x9E] = 0x8E;  // z caron
  table[0xFF] = 0x9F;  // y diaeresis
  return table;
}

// Built from the upper-case pairs, so that both forms always agree.
constexpr CaseTable MakeLowerTable() {
  const CaseTable upper = MakeUpperTable();
  CaseTable table{};
  for (int c = 0; c < 256; ++c) table[c] = static_cast<unsigned char>(c);
  for (int c = 0; c < 256; ++c) {
    // Only bytes that change write an entry, and no two bytes share an upper form, so no entry
    // overwrites another.
    if (upper[c] != c) table[upper[c]] = static_cast<unsigned char>(c);
  }
  return table;
}

constexpr CaseTable kUpper = MakeUpperTable();
constexpr CaseTable kLower = MakeLowerTable();

// Must list the same two characters IsSeparator accepts, since ParentOf and ParentWithBackslash
// split with it.
constexpr std::string_view kSeparators = "\\/";

bool IsSeparator(char c) {
  return c == '\\' || c == '/';
}

// Only the shape is checked: three characters, a colon second and a separator third; the first
// character may be anything.
bool IsDriveRoot(std::string_view path) {
  return path.size() == 3 && path[1] == ':' && IsSeparator(path[2]);
}

// The text SamePath compares: separators as single backslashes, no trailing
// one, names upper-cased.
std::string PathKey(std::string_view path) {
  std::string key;
  key.reserve(path.size());
  for (size_t i = 0; i < path.size(); ++i) {
    const char c = IsSeparator(path[i]) ? '\\' : UpperNameChar(path[i]);
    // The first two characters may be the "\\" of a UNC path.
    if (c == '\\' && i >= 2 && key.back() == '\\') continue;
    key += c;
  }
  while (key.size() > 1 && key.back() == '\\' && !IsDriveRoot(key)) key.pop_back();
  return key;
}

// Only a to z fold, so bytes and code units above 0x7F compare exactly.
char16_t FoldAscii(char16_t c) {
  return (c >= u'a' && c <= u'z') ? static_cast<char16_t>(c - u'a' + u'A') : c;
}

}  // namespace

char UpperNameChar(char c) {
  return static_cast<char>(kUpper[static_cast<unsigned char>(c)]);
}

char LowerNameChar(char c) {
  return static_cast<char>(kLower[static_cast<unsigned char>(c)]);
}

std::string FoldName(std::string_view name) {
  std::string out(name);
  for (char& c : out) c = UpperNameChar(c);
  return out;
}

std::string LowerName(std::string_view name) {
  std::string out(name);
  for (char& c : out) c = LowerNameChar(c);
  return out;
}

bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (UpperNameChar(a[i]) != UpperNameChar(b[i])) return false;
  }
  return true;
}

// The length check comes first so substr never shortens the prefix; an empty prefix always
// matches.
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && SameName(text.substr(0, prefix.size()), prefix);
}

bool SamePath(std::string_view a, std::string_view b) {
  return PathKey(a) == PathKey(b);
}

std::string ParentOf(std::string_view path) {
  const size_t last = path.find_last_of(kSeparators);
  if (last == std::string_view::npos) return {};
  // A separator at index 0 is a leading root, and one at index 2 after a colon is a drive root;
  // both keep the separator in the result.
  const bool atRoot = last == 0 || (last == 2 && path[1] == ':');
  if (atRoot) {
    // A root holds its names but nothing holds it.
    if (last + 1 == path.size()) return {};
    return std::string(path.substr(0, last + 1));
  }
  return std::string(path.substr(0, last));
}

// The separator is kept as written, so "C:/a" gives "C:/".
std::string ParentWithBackslash(std::string_view path) {
  const size_t last = path.find_last_of(kSeparators);
  return last == std::string_view::npos ? std::string() : std::string(path.substr(0, last + 1));
}

std::string WithBackslash(std::string path) {
  if (path.empty() || path.back() != '\\') path += '\\';
  return path;
}

// The returned views point into `text` and must not outlive it; all-blank text gives an empty
// view.
std::string_view TrimLeft(std::string_view text, std::string_view blanks) {
  const size_t first = text.find_first_not_of(blanks);
  return text.substr(first == std::string_view::npos ? text.size() : first);
}

std::string_view TrimRight(std::string_view text, std::string_view blanks) {
  const size_t last = text.find_last_not_of(blanks);
  return text.substr(0, last == std::string_view::npos ? 0 : last + 1);
}

std::string_view Trim(std::string_view text, std::string_view blanks) {
  return TrimRight(TrimLeft(text, blanks), blanks);
}

bool SameProfileName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    // Each byte passes through unsigned char, so it widens to its value 0x00-0xFF instead of a
    // sign-extended one.
    if (FoldAscii(static_cast<unsigned char>(a[i])) != FoldAscii(static_cast<unsigned char>(b[i])))
      return false;
  }
  return true;
}

bool SameProfileName(std::u16string_view a, std::u16string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (FoldAscii(a[i]) != FoldAscii(b[i])) return false;
  }
  return true;
}

std::string_view OpenedComponent(std::string_view name) {
  while (!name.empty() && (name.back() == '.' || name.back() == ' ')) name.remove_suffix(1);
  return name;
}

bool IsWindowsName(std::string_view name, bool pattern) {
  if (name.empty()) return false;
  for (char ch : name) {
    const unsigned char c = static_cast<unsigned char>(ch);
    if (c < 0x20 || std::string_view("<>:\"/\\|").find(ch) != std::string_view::npos) return false;
    if (!pattern && (ch == '?' || ch == '*')) return false;
  }
  // Device names open the device wherever they stand, whatever follows the
  // first dot.
  std::string base = FoldName(name.substr(0, name.find('.')));
  while (!base.empty() && base.back() == ' ') base.pop_back();
  for (const char* device : {"CON", "PRN", "AUX", "NUL", "CONIN$", "CONOUT$", "CLOCK$"})
    if (base == device) return false;
  // Exactly one digit must follow: "COM1" is refused, while "COM10" has five characters and
  // passes.
  return !(base.size() == 4 && (base.compare(0, 3, "COM") == 0 || base.compare(0, 3, "LPT") == 0) &&
           base[3] >= '0' && base[3] <= '9');
}

}  // namespace platform
