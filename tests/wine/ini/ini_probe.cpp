// Runs a script of INI reads and writes and prints every answer in an escaped
// form, so that the same script can be run against the system's own profile
// functions (Windows build) and against the simulated platform (host build)
// and the two outputs compared line by line.
//
//   ini_probe FOLDER < queries.txt
//
// Script lines (blank lines and lines starting with '#' are skipped):
//   read  ID FILE SECTION KEY DEFAULT SIZE
//   write ID FILE SECTION KEY VALUE       (prints the whole file afterwards)
//   dump  ID FILE
// FILE is a name under FOLDER ('\' separates subfolders). SECTION, KEY,
// DEFAULT and VALUE are NULL or a double-quoted string with the escapes
// \\ \" \t \r \n \0 and \xHH.
#include <cstdint>
#include <cstdio>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <windows.h>
#else
#include "platform/files.h"
#include "platform/sim/sim_profile.h"
#include "support/path_only_files.h"
#endif

namespace {

#ifdef _WIN32

constexpr char kSeparator = '\\';

void PrepareOutput() {
  _setmode(_fileno(stdout), _O_BINARY);
}

uint32_t Read(const char* section, const char* key, const char* defaultValue, char* buffer,
              uint32_t size, const std::string& file) {
  return GetPrivateProfileStringA(section, key, defaultValue, buffer, size, file.c_str());
}

bool Write(const char* section, const char* key, const char* value, const std::string& file) {
  return WritePrivateProfileStringA(section, key, value, file.c_str()) != 0;
}

#else

constexpr char kSeparator = '/';

void PrepareOutput() {}

// Windows paths of the script are already host paths here.

testsupport::IdentityFiles files;
platform::sim::SimProfile profile(files);

uint32_t Read(const char* section, const char* key, const char* defaultValue, char* buffer,
              uint32_t size, const std::string& file) {
  return profile.GetString(section, key, defaultValue, buffer, size, file);
}

bool Write(const char* section, const char* key, const char* value, const std::string& file) {
  return profile.WriteString(section, key, value, file);
}

#endif

// Bytes the probe puts into the buffer before a read, to show which bytes the
// call wrote.
constexpr unsigned char kSentinel = 0xFF;
constexpr uint32_t kGuard = 4;

std::string Escape(const std::string& bytes) {
  std::string out;
  for (unsigned char c : bytes) {
    switch (c) {
      case '\\':
        out += "\\\\";
        break;
      case '"':
        out += "\\\"";
        break;
      case '\t':
        out += "\\t";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\0':
        out += "\\0";
        break;
      default:
        if (c >= 0x20 && c < 0x7F) {
          out += static_cast<char>(c);
        } else {
          char hex[8];
          std::snprintf(hex, sizeof hex, "\\x%02X", c);
          out += hex;
        }
    }
  }
  return out;
}

// Splits a script line into words; a quoted word keeps its blanks and has
// its escapes resolved. Returns nothing on a malformed line.
struct Word {
  std::string text;
  bool quoted = false;
};

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::optional<std::vector<Word>> SplitWords(const std::string& line) {
  std::vector<Word> words;
  size_t i = 0;
  while (i < line.size()) {
    if (line[i] == ' ' || line[i] == '\t') {
      ++i;
      continue;
    }
    Word word;
    if (line[i] != '"') {
      while (i < line.size() && line[i] != ' ' && line[i] != '\t') word.text += line[i++];
      words.push_back(word);
      continue;
    }
    word.quoted = true;
    ++i;
    bool closed = false;
    while (i < line.size()) {
      char c = line[i++];
      if (c == '"') {
        closed = true;
        break;
      }
      if (c != '\\') {
        word.text += c;
        continue;
      }
      if (i >= line.size()) return std::nullopt;
      char e = line[i++];
      switch (e) {
        case '\\':
          word.text += '\\';
          break;
        case '"':
          word.text += '"';
          break;
        case 't':
          word.text += '\t';
          break;
        case 'r':
          word.text += '\r';
          break;
        case 'n':
          word.text += '\n';
          break;
        case '0':
          word.text += '\0';
          break;
        case 'x': {
          if (i + 2 > line.size()) return std::nullopt;
          int hi = HexDigit(line[i]);
          int lo = HexDigit(line[i + 1]);
          if (hi < 0 || lo < 0) return std::nullopt;
          word.text += static_cast<char>(hi * 16 + lo);
          i += 2;
          break;
        }
        default:
          return std::nullopt;
      }
    }
    if (!closed) return std::nullopt;
    words.push_back(word);
  }
  return words;
}

// NULL or a quoted string.
struct Argument {
  bool null = true;
  std::string text;
  const char* get() const { return null ? nullptr : text.c_str(); }
};

std::optional<Argument> ToArgument(const Word& word) {
  if (word.quoted) return Argument{false, word.text};
  if (word.text == "NULL") return Argument{};
  return std::nullopt;
}

std::string PathOf(const std::string& folder, const std::string& name) {
  std::string path = folder + kSeparator;
  for (char c : name) path += (c == '\\' || c == '/') ? kSeparator : c;
  return path;
}

std::string DumpFile(const std::string& path) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return "file=<none>";
  std::string bytes;
  char chunk[4096];
  size_t n;
  while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0) bytes.append(chunk, n);
  std::fclose(f);
  return "file=\"" + Escape(bytes) + "\"";
}

std::string RunRead(const std::string& path, const Argument& section, const Argument& key,
                    const Argument& defaultValue, uint32_t size) {
  std::vector<char> buffer(size + kGuard, static_cast<char>(kSentinel));
  uint32_t ret = Read(section.get(), key.get(), defaultValue.get(), buffer.data(), size, path);
  // Print the buffer up to the last byte the call changed.
  size_t used = buffer.size();
  while (used > 0 && static_cast<unsigned char>(buffer[used - 1]) == kSentinel) --used;
  return "ret=" + std::to_string(ret) + " buf=\"" + Escape(std::string(buffer.data(), used)) +
         "\" untouched=" + std::to_string(buffer.size() - used);
}

// Executes one script line; returns the output line or an error text.
std::string RunLine(const std::string& folder, const std::vector<Word>& words, bool* ok) {
  *ok = false;
  if (words.size() < 3) return "too few words";
  const std::string& verb = words[0].text;
  const std::string& id = words[1].text;
  std::string path = PathOf(folder, words[2].text);
  std::vector<Argument> args;
  for (size_t i = 3; i < words.size(); ++i) {
    if (verb == "read" && i == 6) break;
    std::optional<Argument> a = ToArgument(words[i]);
    if (!a) return "bad argument " + words[i].text;
    args.push_back(*a);
  }
  if (verb == "read" && words.size() == 7) {
    const std::string& sizeText = words[6].text;
    if (sizeText.empty() || sizeText.size() > 6 ||
        sizeText.find_first_not_of("0123456789") != std::string::npos) {
      return "bad size " + sizeText;
    }
    *ok = true;
    return id + " " +
           RunRead(path, args[0], args[1], args[2], static_cast<uint32_t>(std::stoul(sizeText)));
  }
  if (verb == "write" && words.size() == 6) {
    *ok = true;
    bool written = Write(args[0].get(), args[1].get(), args[2].get(), path);
    return id + " ret=" + (written ? "1 " : "0 ") + DumpFile(path);
  }
  if (verb == "dump" && words.size() == 3) {
    *ok = true;
    return id + " " + DumpFile(path);
  }
  return "unknown command";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: ini_probe FOLDER < queries.txt\n");
    return 2;
  }
  PrepareOutput();
  std::string folder = argv[1];
  std::string line;
  int lineNumber = 0;
  int errors = 0;
  while (std::getline(std::cin, line)) {
    ++lineNumber;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    size_t start = line.find_first_not_of(" \t");
    if (start == std::string::npos || line[start] == '#') continue;
    std::optional<std::vector<Word>> words = SplitWords(line);
    bool ok = false;
    std::string out = words ? RunLine(folder, *words, &ok) : "unbalanced quotes";
    if (!ok) {
      std::fprintf(stderr, "queries line %d: %s\n", lineNumber, out.c_str());
      ++errors;
      continue;
    }
    std::fputs((out + "\n").c_str(), stdout);
  }
  return errors == 0 ? 0 : 1;
}
