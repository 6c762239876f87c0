/*
 * Converts a RegistryStore to and from REGEDIT4 text, and loads and saves that text as a file.
 * Writing walks each root's key tree depth first with one growing path string. It emits a
 * bracketed section per key, then one line per value as quoted text, dword or a hex list. Reading
 * runs a single-pass Parser over the lines: each key line creates its key and makes it current,
 * and the value lines after it are stored into that key. Every parse problem throws
 * RegistryFormatError, which LoadRegistryFile turns into kFailed, and both loading and saving
 * refuse text larger than kMaxFileSize.
 */
#include "platform/sim/registry_text.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <limits>
#include <utility>
#include <vector>

namespace platform::sim {

namespace {

using Key = RegistryStore::Key;

// Folds the name first, then compares it against each root's name as RegRootName gives it; on no
// match *root is left unwritten.
bool ParseRoot(std::string_view name, RegRoot* root) {
  std::string folded = FoldName(name);
  for (RegRoot r : kRegRoots) {
    if (folded == RegRootName(r)) {
      *root = r;
      return true;
    }
  }
  return false;
}

// ---- Writing ---------------------------------------------------------------

constexpr char kEol[] = "\r\n";
// In hex lists, with a 6-character start such as @=hex:, 23 bytes fit on the first line (6 + 23×3
// = 75), and continuation lines hold 25 bytes (2 + 25×3 = 77) before the backslash.
constexpr size_t kHexLineWidth = 77;  // the continuation backslash comes after

// Escapes only backslash and double quote, the same two escapes Quoted accepts when reading.
void AppendQuoted(std::string_view text, std::string* out) {
  out->push_back('"');
  for (char c : text) {
    if (c == '\\' || c == '"') out->push_back('\\');
    out->push_back(c);
  }
  out->push_back('"');
}

// A REG_SZ is written as text only when reading the text back gives the same
// bytes: one terminating zero, none inside, no line breaks.
bool WritableAsText(const RegValue& value) {
  const auto& d = value.data;
  // Example: data 'a','b',0 passes and is written as "ab"; data without its closing zero, or with
  // a zero, CR or LF before it, falls through to the hex form.
  if (value.type != kRegSz || d.empty() || d.back() != 0) return false;
  return std::none_of(d.begin(), d.end() - 1,
                      [](uint8_t b) { return b == 0 || b == '\r' || b == '\n'; });
}

void AppendValue(const std::string& name, const RegValue& value, std::string* out) {
  // lineStart lets the hex loop measure its column from the start of this value's line, name
  // included.
  size_t lineStart = out->size();
  // An empty name is the key's default value; it is written as @, which ValueLine reads back as
  // the empty name.
  if (name.empty()) {
    out->push_back('@');
  } else {
    AppendQuoted(name, out);
  }
  out->push_back('=');
  if (WritableAsText(value)) {
    AppendQuoted(
        std::string_view(reinterpret_cast<const char*>(value.data.data()), value.data.size() - 1),
        out);
    *out += kEol;
    return;
  }
  char buf[32];
  // Bytes are little-endian, so 01 00 00 00 gives dword:00000001; a DWORD whose data is not
  // exactly four bytes goes to the hex form so no byte is lost.
  if (value.type == kRegDword && value.data.size() == 4) {
    uint32_t v = uint32_t{value.data[0]} | uint32_t{value.data[1]} << 8 |
                 uint32_t{value.data[2]} << 16 | uint32_t{value.data[3]} << 24;
    std::snprintf(buf, sizeof buf, "dword:%08x", static_cast<unsigned>(v));
    *out += buf;
    *out += kEol;
    return;
  }
  if (value.type == kRegBinary) {
    *out += "hex:";
  } else {
    std::snprintf(buf, sizeof buf, "hex(%x):", static_cast<unsigned>(value.type));
    *out += buf;
  }
  size_t column = out->size() - lineStart;
  for (size_t i = 0; i < value.data.size(); ++i) {
    // Wraps before a byte whose two digits and comma would pass kHexLineWidth; the previous byte's
    // comma stays at the end of the broken line, and HexList rejoins the pieces when reading.
    if (column + 3 > kHexLineWidth) {
      *out += "\\";
      *out += kEol;
      *out += "  ";
      column = 2;
    }
    std::snprintf(buf, sizeof buf, "%02x", static_cast<unsigned>(value.data[i]));
    *out += buf;
    column += 2;
    if (i + 1 < value.data.size()) {
      out->push_back(',');
      ++column;
    }
  }
  *out += kEol;
}

void FormatKey(const Key& key, std::string* path, bool isRoot, std::string* out) {
  // Every key gets a section, so empty keys survive; a root only when it
  // holds values, since the roots always exist.
  if (!isRoot || !key.values.empty()) {
    *out += "[" + *path + "]" + kEol;
    // Values come in the order key.values holds them, and each subkey's section follows after all
    // of this key's values.
    for (const auto& [folded, v] : key.values) AppendValue(v.name, v.value, out);
    *out += kEol;
  }
  // path is shared by the whole recursion: each subkey appends a backslash and its name, and
  // resize restores the parent's path before the next sibling.
  const size_t length = path->size();
  for (const auto& [folded, sub] : key.subkeys) {
    *path += '\\';
    *path += sub->name;
    FormatKey(*sub, path, false, out);
    path->resize(length);
  }
}

// ---- Reading ---------------------------------------------------------------

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// 1 to 8 hex digits as a 32-bit number.
bool ParseHex32(std::string_view s, uint32_t* v) {
  // At most 8 digits, so the shifts never lose bits: "ffffffff" gives 0xFFFFFFFF, and a ninth
  // digit is refused.
  if (s.empty() || s.size() > 8) return false;
  *v = 0;
  for (char c : s) {
    int d = HexDigit(c);
    if (d < 0) return false;
    *v = *v << 4 | static_cast<uint32_t>(d);
  }
  return true;
}

// A piece of a damaged line for an error message: short, printable ASCII.
std::string Excerpt(std::string_view s) {
  // Example: "a\tb" becomes a\x09b; bytes past the first 40 are dropped and marked with "...".
  constexpr size_t kMax = 40;
  std::string out;
  for (size_t i = 0; i < s.size() && i < kMax; ++i) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    if (c < 0x20 || c >= 0x7F) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\x%02x", c);
      out += buf;
    } else {
      out.push_back(static_cast<char>(c));
    }
  }
  if (s.size() > kMax) out += "...";
  return out;
}

// Reads the text form into a store, tracking how large the tree will be when
// written again, since keys named only as parents of a deep key add text.
class Parser {
 public:
  // source_ keeps a reference, so source must outlive Run; ParseRegistryText passes its own
  // parameter, which does.
  Parser(std::string_view text, const std::string& source) : text_(text), source_(source) {}

  // The first line must be exactly REGEDIT4 apart from trailing blanks; after it, blank lines and
  // lines starting with ';' are skipped, and only key and value lines are allowed. Continuation
  // lines of a hex list never reach this loop, because HexList consumes them.
  RegistryStore Run() {
    std::string_view line;
    if (!NextLine(&line) || TrimRight(line) != "REGEDIT4")
      Fail(1, "missing REGEDIT4 header (found '" + Excerpt(line) + "')");
    while (NextLine(&line)) {
      std::string_view t = Trim(line);
      if (t.empty() || t.front() == ';') continue;
      if (t.front() == '[') {
        KeyLine(t);
      } else if (t.front() == '"' || t.front() == '@') {
        ValueLine(t);
      } else {
        Fail(lineNo_, "unrecognised line '" + Excerpt(t) + "'");
      }
    }
    return std::move(store_);
  }

 private:
  // Every error ends parsing at once by throwing, so Run never returns a partly read store.
  [[noreturn]] void Fail(int line, const std::string& problem) {
    throw RegistryFormatError(source_, line, problem);
  }

  // The next physical line without its line end; false at the end.
  bool NextLine(std::string_view* line) {
    // Splits on LF and drops one CR before it, so both CRLF and LF text reads the same; a final
    // line end gives no extra empty line, since pos_ then reaches the text size.
    if (pos_ >= text_.size()) return false;
    size_t end = text_.find('\n', pos_);
    if (end == std::string_view::npos) end = text_.size();
    *line = text_.substr(pos_, end - pos_);
    pos_ = end + 1;
    ++lineNo_;
    if (!line->empty() && line->back() == '\r') line->remove_suffix(1);
    // A zero byte is refused on every line, hex continuation lines included.
    if (line->find('\0') != std::string_view::npos) Fail(lineNo_, "zero byte in the line");
    return true;
  }

  void KeyLine(std::string_view t) {
    if (t.size() < 2 || t.back() != ']') Fail(lineNo_, "key line without closing ']'");
    // Up to the first backslash this is the root name; the rest is split by SplitKeyPath into key
    // names, and with no backslash path is empty.
    std::string_view inner = t.substr(1, t.size() - 2);
    if (!inner.empty() && inner.front() == '-')
      Fail(lineNo_, "key deletion entries are not allowed in a stored registry");
    size_t slash = inner.find('\\');
    std::string_view rootName = inner.substr(0, slash);
    RegRoot root;
    if (!ParseRoot(rootName, &root)) Fail(lineNo_, "unknown root '" + Excerpt(rootName) + "'");
    std::string_view path = slash == std::string_view::npos ? "" : inner.substr(slash + 1);
    std::vector<std::string> names;
    std::string problem = SplitKeyPath(path, &names);
    if (!problem.empty()) Fail(lineNo_, problem);
    size_t added;
    // key_ now receives every following value line until the next key line; added reports how many
    // keys MakeKey created, and the loop below takes them to be the deepest names.
    key_ = &store_.MakeKey(root, names, &added);
    // Each new key, parents included, is a line of its full name when written.
    size_t pathLength = std::strlen(RegRootName(root));
    // Only new keys add text. Example: a root name of 4 letters, names {A, BC} and added 1: i = 0
    // is skipped, and i = 1 gives pathLength 4 + 2 + 3 = 9 and adds 15.
    for (size_t i = 0; i < names.size(); ++i) {
      pathLength += 1 + names[i].size();
      if (i + added < names.size()) continue;
      writtenSize_ += pathLength + 6;  // brackets and two line ends
      if (writtenSize_ > kMaxFileSize)
        Fail(lineNo_,
             "registry larger than " + std::to_string(kMaxFileSize) + " bytes when written");
    }
  }

  // A quoted text starting at s[*pos]; escapes are \\ and \" only.
  std::string Quoted(std::string_view s, size_t* pos, const char* what) {
    std::string out;
    // *pos must be at the opening quote, which is skipped; on return *pos is just past the closing
    // quote. Example: "a\"b" gives a"b.
    size_t i = *pos + 1;
    while (true) {
      if (i >= s.size()) Fail(lineNo_, std::string("unterminated ") + what);
      char c = s[i++];
      if (c == '"') break;
      if (c == '\\') {
        if (i >= s.size()) Fail(lineNo_, std::string("unterminated ") + what);
        char e = s[i++];
        if (e != '\\' && e != '"')
          Fail(lineNo_, "bad escape '\\" + Excerpt(std::string_view(&e, 1)) + "' in " + what);
        c = e;
      }
      out.push_back(c);
    }
    *pos = i;
    return out;
  }

  void ValueLine(std::string_view t) {
    if (!key_) Fail(lineNo_, "value outside any key");
    // firstLine keeps the line where the value started, because HexList may advance lineNo_ across
    // continuation lines before PutValue reports a problem.
    const int firstLine = lineNo_;
    size_t pos = 0;
    std::string name;
    if (t.front() == '@') {
      pos = 1;
    } else {
      name = Quoted(t, &pos, "value name");
    }
    // Blanks are allowed around '=', so "n" = "x" reads like "n"="x".
    std::string_view rest = TrimLeft(t.substr(pos));
    if (rest.empty() || rest.front() != '=') Fail(lineNo_, "expected '=' after the value name");
    rest = TrimLeft(rest.substr(1));

    RegValue value;
    if (!rest.empty() && rest.front() == '"') {
      size_t p = 0;
      std::string text = Quoted(rest, &p, "string");
      // Nothing but blanks may follow the closing quote.
      if (!Trim(rest.substr(p)).empty())
        Fail(lineNo_, "unexpected text after the string: '" + Excerpt(Trim(rest.substr(p))) + "'");
      value.type = kRegSz;
      // The terminating zero is added back, so a value written as text by WritableAsText reads
      // back to the same bytes.
      value.data.assign(text.begin(), text.end());
      value.data.push_back(0);
    } else if (!rest.empty() && rest.front() == '-') {
      Fail(lineNo_, "value deletion entries are not allowed in a stored registry");
    } else if (StartsWithNoCase(rest, "dword:")) {
      // Only trailing blanks are trimmed: a blank between the colon and the digits stays in
      // digits, and ParseHex32 refuses it.
      std::string_view digits = TrimRight(rest.substr(6));
      uint32_t v;
      if (!ParseHex32(digits, &v)) Fail(lineNo_, "bad dword '" + Excerpt(digits) + "'");
      value.type = kRegDword;
      value.data = {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8),
                    static_cast<uint8_t>(v >> 16), static_cast<uint8_t>(v >> 24)};
    } else if (StartsWithNoCase(rest, "hex")) {
      rest.remove_prefix(3);
      value.type = kRegBinary;
      if (!rest.empty() && rest.front() == '(') {
        size_t close = rest.find(')');
        // When ')' is missing, type holds the rest of the line, used only in the error message.
        std::string_view type = rest.substr(1, close == std::string_view::npos ? close : close - 1);
        if (close == std::string_view::npos || !ParseHex32(type, &value.type))
          Fail(lineNo_, "bad value type '" + Excerpt(type) + "'");
        rest.remove_prefix(close + 1);
      }
      if (rest.empty() || rest.front() != ':') Fail(lineNo_, "expected ':' after 'hex'");
      HexList(rest.substr(1), &value.data);
    } else {
      Fail(lineNo_, "unknown value data '" + Excerpt(rest) + "'");
    }

    // A non-empty result from PutValue describes why the value was not stored and is reported at
    // the value's first line.
    std::string problem = RegistryStore::PutValue(*key_, name, value);
    if (!problem.empty()) Fail(firstLine, problem);
  }

  // Comma-separated two-digit hex bytes; a trailing backslash continues the
  // list on the next line.
  void HexList(std::string_view first, std::vector<uint8_t>* bytes) {
    // Segments are trimmed, their final backslash is removed and they are joined with no
    // separator, so "01,\" then "02" reads as 01,02, while "01\" then "02" gives the bad byte
    // 0102.
    std::string joined;
    // Each segment's offset in joined is kept with its line, so an error names the physical line
    // it occurs on.
    std::vector<std::pair<size_t, int>> starts;  // offset in `joined` -> line
    std::string_view segment = first;
    while (true) {
      segment = Trim(segment);
      bool more = !segment.empty() && segment.back() == '\\';
      if (more) segment.remove_suffix(1);
      starts.emplace_back(joined.size(), lineNo_);
      joined += segment;
      if (!more) break;
      if (!NextLine(&segment)) Fail(lineNo_, "hex list continues past the end of the file");
    }
    auto lineOf = [&](size_t offset) {
      auto it = std::upper_bound(starts.begin(), starts.end(),
                                 std::make_pair(offset, std::numeric_limits<int>::max()));
      return std::prev(it)->second;
    };

    bytes->clear();
    std::string_view list = joined;
    size_t start = 0;
    // Example: "" gives no bytes and "01," gives one byte, while ",01", "01,,02" and "1" fail.
    while (start <= list.size()) {
      size_t comma = list.find(',', start);
      size_t end = comma == std::string_view::npos ? list.size() : comma;
      std::string_view token = Trim(list.substr(start, end - start));
      bool last = comma == std::string_view::npos;
      if (token.empty()) {
        // An empty list, or one comma after the last byte, is fine.
        if (last && (start == 0 || !bytes->empty())) break;
        Fail(lineOf(start), "missing hex byte");
      }
      int hi = token.size() == 2 ? HexDigit(token[0]) : -1;
      int lo = token.size() == 2 ? HexDigit(token[1]) : -1;
      if (hi < 0 || lo < 0) Fail(lineOf(start), "bad hex byte '" + Excerpt(token) + "'");
      // Checked before adding, so the data never grows past kMaxValueData bytes.
      if (bytes->size() == kMaxValueData)
        Fail(lineOf(start), "value data longer than " + std::to_string(kMaxValueData) + " bytes");
      bytes->push_back(static_cast<uint8_t>(hi << 4 | lo));
      if (last) break;
      start = comma + 1;
    }
  }

  std::string_view text_;
  const std::string& source_;
  // pos_ may go one past the text when the last line has no line end; the >= test in NextLine
  // covers that.
  size_t pos_ = 0;
  // 1-based once NextLine has returned a line.
  int lineNo_ = 0;
  // Filled by key and value lines and moved out at the end of Run.
  RegistryStore store_;
  Key* key_ = nullptr;      // the key of the last key line
  size_t writtenSize_ = 0;  // text of the keys created so far
};

}  // namespace

// The message reads "source: line N: problem", while line() and problem() keep the parts apart.
RegistryFormatError::RegistryFormatError(const std::string& source, int line,
                                         const std::string& problem)
    : std::runtime_error(source + ": line " + std::to_string(line) + ": " + problem),
      line_(line),
      problem_(problem) {}

std::string FormatRegistryText(const RegistryStore& store) {
  // Roots follow the header and a blank line in kRegRoots order; a root without values gets no
  // section of its own, but its subkeys still do.
  std::string out = std::string("REGEDIT4") + kEol + kEol;
  for (RegRoot r : kRegRoots) {
    std::string path = RegRootName(r);
    FormatKey(store.Root(r), &path, true, &out);
  }
  return out;
}

RegistryStore ParseRegistryText(std::string_view text, const std::string& source) {
  return Parser(text, source).Run();
}

RegistryLoad LoadRegistryFile(const std::string& path, RegistryStore* store, std::string* error) {
  // Every failure goes through fail, which fills error only when it is non-null.
  auto fail = [&](const std::string& what) {
    if (error) *error = path + ": " + what;
    return RegistryLoad::kFailed;
  };
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    // A missing file is not an error: kMissing leaves both store and error untouched.
    if (errno == ENOENT) return RegistryLoad::kMissing;
    return fail(std::string("cannot open: ") + std::strerror(errno));
  }
  struct stat st;
  // Directories, devices and pipes are refused here, before any read.
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    close(fd);
    return fail("not a regular file");
  }
  if (static_cast<uint64_t>(st.st_size) > kMaxFileSize) {
    close(fd);
    return fail("larger than " + std::to_string(kMaxFileSize) + " bytes");
  }
  std::string text;
  char buf[65536];
  while (true) {
    ssize_t n = read(fd, buf, sizeof buf);
    // A read interrupted by a signal is retried.
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      int err = errno;
      close(fd);
      return fail(std::string("cannot read: ") + std::strerror(err));
    }
    if (n == 0) break;
    // The file may have grown since fstat.
    if (text.size() + static_cast<size_t>(n) > kMaxFileSize) {
      close(fd);
      return fail("larger than " + std::to_string(kMaxFileSize) + " bytes");
    }
    text.append(buf, static_cast<size_t>(n));
  }
  close(fd);
  // If parsing throws, the assignment never happens, so store is replaced only when the whole file
  // parsed.
  try {
    *store = ParseRegistryText(text, path);
  } catch (const RegistryFormatError& e) {
    if (error) *error = e.what();
    return RegistryLoad::kFailed;
  }
  return RegistryLoad::kLoaded;
}

bool SaveRegistryFile(const RegistryStore& store, const std::string& path, std::string* error,
                      const SaveFaultHook& fault) {
  const std::string text = FormatRegistryText(store);
  // Larger text would not load again.
  if (text.size() > kMaxFileSize) {
    if (error) *error = path + ": registry larger than " + std::to_string(kMaxFileSize) + " bytes";
    return false;
  }
  return WriteFileAtomically(path, text, error, fault);
}

}  // namespace platform::sim
