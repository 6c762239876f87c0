#include "platform/sim/registry_store.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <limits>
#include <utility>

namespace platform::sim {

namespace {

constexpr RegRoot kRoots[] = {RegRoot::kClassesRoot, RegRoot::kCurrentUser, RegRoot::kLocalMachine,
                              RegRoot::kUsers, RegRoot::kCurrentConfig};

size_t RootIndex(RegRoot root) {
  return static_cast<size_t>(root);
}

// Characters no name may hold: they cannot be written in the text form.
bool HasLineBreakOrZero(std::string_view s) {
  return s.find_first_of(std::string_view("\0\r\n", 3)) != std::string_view::npos;
}

// Splits a key path into its names, one trailing backslash ignored. Returns
// what is wrong with the path, or an empty string.
std::string SplitPath(std::string_view path, std::vector<std::string>* names) {
  names->clear();
  if (!path.empty() && path.back() == '\\') path.remove_suffix(1);
  if (path.empty()) return {};
  size_t start = 0;
  while (true) {
    size_t end = path.find('\\', start);
    std::string_view name = path.substr(start, end == std::string_view::npos ? end : end - start);
    if (name.empty()) return "empty key name";
    if (name.size() > kMaxKeyNameLength)
      return "key name longer than " + std::to_string(kMaxKeyNameLength) + " bytes";
    if (HasLineBreakOrZero(name)) return "line break or zero byte in key name";
    names->emplace_back(name);
    if (names->size() > kMaxKeyDepth)
      return "key path deeper than " + std::to_string(kMaxKeyDepth) + " levels";
    if (end == std::string_view::npos) return {};
    start = end + 1;
  }
}

std::string ValueProblem(const std::string& name, const RegValue& value) {
  if (name.size() > kMaxValueNameLength)
    return "value name longer than " + std::to_string(kMaxValueNameLength) + " bytes";
  if (HasLineBreakOrZero(name)) return "line break or zero byte in value name";
  if (value.data.size() > kMaxValueData)
    return "value data longer than " + std::to_string(kMaxValueData) + " bytes";
  return {};
}

bool ParseRoot(std::string_view name, RegRoot* root) {
  std::string folded = FoldName(name);
  for (RegRoot r : kRoots) {
    if (folded == RegRootName(r)) {
      *root = r;
      return true;
    }
  }
  return false;
}

// ---- Text form: writing ----------------------------------------------------

constexpr char kEol[] = "\r\n";
constexpr size_t kHexLineWidth = 77;  // the continuation backslash comes after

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
  if (value.type != kRegSz || d.empty() || d.back() != 0) return false;
  return std::none_of(d.begin(), d.end() - 1,
                      [](uint8_t b) { return b == 0 || b == '\r' || b == '\n'; });
}

void AppendValue(const std::string& name, const RegValue& value, std::string* out) {
  size_t line_start = out->size();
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
  size_t column = out->size() - line_start;
  for (size_t i = 0; i < value.data.size(); ++i) {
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

// ---- Text form: reading ----------------------------------------------------

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// 1 to 8 hex digits as a 32-bit number.
bool ParseHex32(std::string_view s, uint32_t* v) {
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

}  // namespace

// Reads the text form into a store, tracking how large the tree will be when
// written again, since keys named only as parents of a deep key add text.
class RegistryStore::Parser {
 public:
  Parser(std::string_view text, const std::string& source) : text_(text), source_(source) {}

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
        Fail(line_no_, "unrecognised line '" + Excerpt(t) + "'");
      }
    }
    return std::move(store_);
  }

 private:
  [[noreturn]] void Fail(int line, const std::string& problem) {
    throw RegistryFormatError(source_, line, problem);
  }

  // The next physical line without its line end; false at the end.
  bool NextLine(std::string_view* line) {
    if (pos_ >= text_.size()) return false;
    size_t end = text_.find('\n', pos_);
    if (end == std::string_view::npos) end = text_.size();
    *line = text_.substr(pos_, end - pos_);
    pos_ = end + 1;
    ++line_no_;
    if (!line->empty() && line->back() == '\r') line->remove_suffix(1);
    if (line->find('\0') != std::string_view::npos) Fail(line_no_, "zero byte in the line");
    return true;
  }

  void KeyLine(std::string_view t) {
    if (t.size() < 2 || t.back() != ']') Fail(line_no_, "key line without closing ']'");
    std::string_view inner = t.substr(1, t.size() - 2);
    if (!inner.empty() && inner.front() == '-')
      Fail(line_no_, "key deletion entries are not allowed in a stored registry");
    size_t slash = inner.find('\\');
    std::string_view root_name = inner.substr(0, slash);
    RegRoot root;
    if (!ParseRoot(root_name, &root)) Fail(line_no_, "unknown root '" + Excerpt(root_name) + "'");
    std::string_view path = slash == std::string_view::npos ? "" : inner.substr(slash + 1);
    std::vector<std::string> names;
    std::string problem = SplitPath(path, &names);
    if (!problem.empty()) Fail(line_no_, problem);
    Key* key = &store_.roots_[RootIndex(root)];
    size_t path_length = key->name.size();
    for (auto& name : names) {
      path_length += 1 + name.size();
      auto [it, added] = key->subkeys.try_emplace(FoldName(name));
      if (added) {
        it->second = std::make_unique<Key>();
        it->second->name = std::move(name);
        written_size_ += path_length + 6;  // brackets and two line ends
        if (written_size_ > kMaxFileSize)
          Fail(line_no_,
               "registry larger than " + std::to_string(kMaxFileSize) + " bytes when written");
      }
      key = it->second.get();
    }
    key_ = key;
  }

  // A quoted text starting at s[*pos]; escapes are \\ and \" only.
  std::string Quoted(std::string_view s, size_t* pos, const char* what) {
    std::string out;
    size_t i = *pos + 1;
    while (true) {
      if (i >= s.size()) Fail(line_no_, std::string("unterminated ") + what);
      char c = s[i++];
      if (c == '"') break;
      if (c == '\\') {
        if (i >= s.size()) Fail(line_no_, std::string("unterminated ") + what);
        char e = s[i++];
        if (e != '\\' && e != '"')
          Fail(line_no_, "bad escape '\\" + Excerpt(std::string_view(&e, 1)) + "' in " + what);
        c = e;
      }
      out.push_back(c);
    }
    *pos = i;
    return out;
  }

  void ValueLine(std::string_view t) {
    if (!key_) Fail(line_no_, "value outside any key");
    const int first_line = line_no_;
    size_t pos = 0;
    std::string name;
    if (t.front() == '@') {
      pos = 1;
    } else {
      name = Quoted(t, &pos, "value name");
    }
    std::string_view rest = TrimLeft(t.substr(pos));
    if (rest.empty() || rest.front() != '=') Fail(line_no_, "expected '=' after the value name");
    rest = TrimLeft(rest.substr(1));

    RegValue value;
    if (!rest.empty() && rest.front() == '"') {
      size_t p = 0;
      std::string text = Quoted(rest, &p, "string");
      if (!Trim(rest.substr(p)).empty())
        Fail(line_no_, "unexpected text after the string: '" + Excerpt(Trim(rest.substr(p))) + "'");
      value.type = kRegSz;
      value.data.assign(text.begin(), text.end());
      value.data.push_back(0);
    } else if (!rest.empty() && rest.front() == '-') {
      Fail(line_no_, "value deletion entries are not allowed in a stored registry");
    } else if (StartsWithNoCase(rest, "dword:")) {
      std::string_view digits = TrimRight(rest.substr(6));
      uint32_t v;
      if (!ParseHex32(digits, &v)) Fail(line_no_, "bad dword '" + Excerpt(digits) + "'");
      value.type = kRegDword;
      value.data = {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8),
                    static_cast<uint8_t>(v >> 16), static_cast<uint8_t>(v >> 24)};
    } else if (StartsWithNoCase(rest, "hex")) {
      rest.remove_prefix(3);
      value.type = kRegBinary;
      if (!rest.empty() && rest.front() == '(') {
        size_t close = rest.find(')');
        std::string_view type = rest.substr(1, close == std::string_view::npos ? close : close - 1);
        if (close == std::string_view::npos || !ParseHex32(type, &value.type))
          Fail(line_no_, "bad value type '" + Excerpt(type) + "'");
        rest.remove_prefix(close + 1);
      }
      if (rest.empty() || rest.front() != ':') Fail(line_no_, "expected ':' after 'hex'");
      HexList(rest.substr(1), &value.data);
    } else {
      Fail(line_no_, "unknown value data '" + Excerpt(rest) + "'");
    }

    std::string problem = ValueProblem(name, value);
    if (!problem.empty()) Fail(first_line, problem);
    auto [it, added] = key_->values.try_emplace(FoldName(name));
    if (added) it->second.name = std::move(name);
    it->second.value = std::move(value);
  }

  // Comma-separated two-digit hex bytes; a trailing backslash continues the
  // list on the next line.
  void HexList(std::string_view first, std::vector<uint8_t>* bytes) {
    std::string joined;
    std::vector<std::pair<size_t, int>> starts;  // offset in `joined` -> line
    std::string_view segment = first;
    while (true) {
      segment = Trim(segment);
      bool more = !segment.empty() && segment.back() == '\\';
      if (more) segment.remove_suffix(1);
      starts.emplace_back(joined.size(), line_no_);
      joined += segment;
      if (!more) break;
      if (!NextLine(&segment)) Fail(line_no_, "hex list continues past the end of the file");
    }
    auto line_of = [&](size_t offset) {
      auto it = std::upper_bound(starts.begin(), starts.end(),
                                 std::make_pair(offset, std::numeric_limits<int>::max()));
      return std::prev(it)->second;
    };

    bytes->clear();
    std::string_view list = joined;
    size_t start = 0;
    while (start <= list.size()) {
      size_t comma = list.find(',', start);
      size_t end = comma == std::string_view::npos ? list.size() : comma;
      std::string_view token = Trim(list.substr(start, end - start));
      bool last = comma == std::string_view::npos;
      if (token.empty()) {
        // An empty list, or one comma after the last byte, is fine.
        if (last && (start == 0 || !bytes->empty())) break;
        Fail(line_of(start), "missing hex byte");
      }
      int hi = token.size() == 2 ? HexDigit(token[0]) : -1;
      int lo = token.size() == 2 ? HexDigit(token[1]) : -1;
      if (hi < 0 || lo < 0) Fail(line_of(start), "bad hex byte '" + Excerpt(token) + "'");
      if (bytes->size() == kMaxValueData)
        Fail(line_of(start), "value data longer than " + std::to_string(kMaxValueData) + " bytes");
      bytes->push_back(static_cast<uint8_t>(hi << 4 | lo));
      if (last) break;
      start = comma + 1;
    }
  }

  std::string_view text_;
  const std::string& source_;
  size_t pos_ = 0;
  int line_no_ = 0;
  RegistryStore store_;
  Key* key_ = nullptr;       // the key of the last key line
  size_t written_size_ = 0;  // text of the keys created so far
};

// ---- Names, errors, copies -------------------------------------------------

RegistryFormatError::RegistryFormatError(const std::string& source, int line,
                                         const std::string& problem)
    : std::runtime_error(source + ": line " + std::to_string(line) + ": " + problem),
      line_(line),
      problem_(problem) {}

RegistryStore::Key::Key(const Key& other) : name(other.name), values(other.values) {
  for (const auto& [folded, sub] : other.subkeys)
    subkeys.emplace(folded, std::make_unique<Key>(*sub));
}

RegistryStore::Key& RegistryStore::Key::operator=(const Key& other) {
  if (this != &other) *this = Key(other);
  return *this;
}

RegistryStore::RegistryStore() {
  for (RegRoot r : kRoots) roots_[RootIndex(r)].name = RegRootName(r);
}

// ---- Tree operations -------------------------------------------------------

const RegistryStore::Key* RegistryStore::Find(RegRoot root, const std::string& path) const {
  std::vector<std::string> names;
  if (!SplitPath(path, &names).empty()) return nullptr;
  const Key* key = &roots_[RootIndex(root)];
  for (const auto& name : names) {
    auto it = key->subkeys.find(FoldName(name));
    if (it == key->subkeys.end()) return nullptr;
    key = it->second.get();
  }
  return key;
}

RegistryStore::Key* RegistryStore::Find(RegRoot root, const std::string& path) {
  return const_cast<Key*>(std::as_const(*this).Find(root, path));
}

long RegistryStore::CreateKey(RegRoot root, const std::string& path) {
  std::vector<std::string> names;
  if (!SplitPath(path, &names).empty()) return kRegInvalidParameter;
  Key* key = &roots_[RootIndex(root)];
  for (auto& name : names) {
    auto [it, added] = key->subkeys.try_emplace(FoldName(name));
    if (added) {
      it->second = std::make_unique<Key>();
      it->second->name = std::move(name);
    }
    key = it->second.get();
  }
  return kRegOk;
}

long RegistryStore::KeyExists(RegRoot root, const std::string& path) const {
  return Find(root, path) ? kRegOk : kRegNotFound;
}

long RegistryStore::DeleteKey(RegRoot root, const std::string& path) {
  std::vector<std::string> names;
  if (!SplitPath(path, &names).empty()) return kRegNotFound;
  if (names.empty()) return kRegAccessDenied;  // a root cannot be deleted
  Key* parent = &roots_[RootIndex(root)];
  for (size_t i = 0; i + 1 < names.size(); ++i) {
    auto it = parent->subkeys.find(FoldName(names[i]));
    if (it == parent->subkeys.end()) return kRegNotFound;
    parent = it->second.get();
  }
  auto it = parent->subkeys.find(FoldName(names.back()));
  if (it == parent->subkeys.end()) return kRegNotFound;
  if (!it->second->subkeys.empty()) return kRegAccessDenied;
  parent->subkeys.erase(it);
  return kRegOk;
}

long RegistryStore::SetValue(RegRoot root, const std::string& path, const std::string& name,
                             const RegValue& value) {
  Key* key = Find(root, path);
  if (!key) return kRegNotFound;
  if (!ValueProblem(name, value).empty()) return kRegInvalidParameter;
  auto [it, added] = key->values.try_emplace(FoldName(name));
  if (added) it->second.name = name;
  it->second.value = value;
  return kRegOk;
}

long RegistryStore::QueryValue(RegRoot root, const std::string& path, const std::string& name,
                               RegValue* value) const {
  const Key* key = Find(root, path);
  if (!key) return kRegNotFound;
  auto it = key->values.find(FoldName(name));
  if (it == key->values.end()) return kRegNotFound;
  if (value) *value = it->second.value;
  return kRegOk;
}

long RegistryStore::DeleteValue(RegRoot root, const std::string& path, const std::string& name) {
  Key* key = Find(root, path);
  if (!key) return kRegNotFound;
  return key->values.erase(FoldName(name)) ? kRegOk : kRegNotFound;
}

long RegistryStore::EnumSubkeys(RegRoot root, const std::string& path,
                                std::vector<std::string>* names) const {
  names->clear();
  const Key* key = Find(root, path);
  if (!key) return kRegNotFound;
  for (const auto& [folded, sub] : key->subkeys) names->push_back(sub->name);
  return kRegOk;
}

long RegistryStore::EnumValues(RegRoot root, const std::string& path,
                               std::vector<std::string>* names) const {
  names->clear();
  const Key* key = Find(root, path);
  if (!key) return kRegNotFound;
  for (const auto& [folded, v] : key->values) names->push_back(v.name);
  return kRegOk;
}

// ---- Text form -------------------------------------------------------------

void RegistryStore::FormatKey(const Key& key, std::string* path, bool is_root, std::string* out) {
  // Every key gets a section, so empty keys survive; a root only when it
  // holds values, since the roots always exist.
  if (!is_root || !key.values.empty()) {
    *out += "[" + *path + "]" + kEol;
    for (const auto& [folded, v] : key.values) AppendValue(v.name, v.value, out);
    *out += kEol;
  }
  const size_t length = path->size();
  for (const auto& [folded, sub] : key.subkeys) {
    *path += '\\';
    *path += sub->name;
    FormatKey(*sub, path, false, out);
    path->resize(length);
  }
}

std::string RegistryStore::Format() const {
  std::string out = std::string("REGEDIT4") + kEol + kEol;
  for (RegRoot r : kRoots) {
    std::string path = RegRootName(r);
    FormatKey(roots_[RootIndex(r)], &path, true, &out);
  }
  return out;
}

RegistryStore RegistryStore::Parse(std::string_view text, const std::string& source) {
  return Parser(text, source).Run();
}

RegistryStore::LoadResult RegistryStore::LoadFile(const std::string& path, std::string* error) {
  auto fail = [&](const std::string& what) {
    if (error) *error = path + ": " + what;
    return LoadResult::kFailed;
  };
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENOENT) return LoadResult::kMissing;
    return fail(std::string("cannot open: ") + std::strerror(errno));
  }
  struct stat st;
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
  try {
    *this = Parse(text, path);
  } catch (const RegistryFormatError& e) {
    if (error) *error = e.what();
    return LoadResult::kFailed;
  }
  return LoadResult::kLoaded;
}

bool RegistryStore::SaveFile(const std::string& path, std::string* error,
                             const SaveFaultHook& fault) const {
  const std::string text = Format();
  // Larger text would not load again.
  if (text.size() > kMaxFileSize) {
    if (error) *error = path + ": registry larger than " + std::to_string(kMaxFileSize) + " bytes";
    return false;
  }
  return WriteFileAtomically(path, text, error, fault);
}

}  // namespace platform::sim
