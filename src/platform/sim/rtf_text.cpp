#include "platform/sim/rtf_text.h"

#include <cctype>
#include <vector>

namespace platform::sim {

namespace {

// Groups deeper than this are still matched by brace count, but their contents are dropped.
constexpr size_t kMaxDepth = 1000;

// Groups whose text is not part of the document's body.
bool IsHiddenDestination(const std::string& word) {
  // Matched only when the word opens its group, as in {\fonttbl ...}; the same word later in a
  // group hides nothing.
  static const char* const kHidden[] = {
      "fonttbl", "colortbl",  "stylesheet", "info",    "pict",     "object",    "header",
      "footer",  "headerl",   "headerr",    "footerl", "footerr",  "listtable", "listoverridetable",
      "rsidtbl", "generator", "filetbl",    "revtbl",  "xmlnstbl", "themedata", "datastore"};
  for (const char* hidden : kHidden)
    if (word == hidden) return true;
  return false;
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::string RichTextToPlain(const std::string& rtf) {
  struct Group {
    bool hidden = false;
    int unicodeSkip = 1;
  };
  std::vector<Group> groups{Group{}};
  std::string out;
  int skipAfterUnicode = 0;  // fallback characters still to drop after \u
  auto emit = [&](char c) {
    if (skipAfterUnicode > 0) {
      --skipAfterUnicode;
      return;
    }
    if (!groups.back().hidden) out += c;
  };
  size_t i = 0;
  // Groups past the depth limit are counted, not kept.
  size_t overflow = 0;
  bool groupStart = false;
  while (i < rtf.size()) {
    char c = rtf[i];
    if (c == '{') {
      if (groups.size() >= kMaxDepth) {
        ++overflow;
      } else {
        // Copied from the parent so that hidden and unicodeSkip carry into nested groups.
        Group inner = groups.back();
        groups.push_back(inner);
      }
      groupStart = true;
      ++i;
      continue;
    }
    if (c == '}') {
      // Overflowed groups close first; the bottom group is never popped, so a surplus '}' does
      // nothing.
      if (overflow > 0)
        --overflow;
      else if (groups.size() > 1)
        groups.pop_back();
      groupStart = false;
      // Fallback characters never reach past the end of their group.
      skipAfterUnicode = 0;
      ++i;
      continue;
    }
    bool firstInGroup = groupStart;
    groupStart = false;
    // Everything inside overflowed groups is dropped, escapes included.
    if (overflow > 0) {
      ++i;
      continue;
    }
    // Raw line breaks in the source are not text; an escaped line break, handled below, is a
    // paragraph break.
    if (c == '\r' || c == '\n') {
      ++i;
      continue;
    }
    if (c != '\\') {
      emit(c);
      ++i;
      continue;
    }
    // A control symbol or a control word.
    if (i + 1 >= rtf.size()) break;
    char next = rtf[i + 1];
    if (!std::isalpha(static_cast<unsigned char>(next))) {
      i += 2;
      switch (next) {
        case '\\':
        case '{':
        case '}':
          emit(next);
          break;
        case '~':
          emit(' ');
          break;
        case '_':
          emit('-');
          break;
        case '*':
          // \* marks the group as an optional destination and hides its text.
          groups.back().hidden = true;
          break;
        case '\'': {
          // Example: \'e9 emits byte 0xE9; with one hex digit only that digit is consumed and
          // nothing shows, and with none the escape shows nothing.
          int high = i < rtf.size() ? HexValue(rtf[i]) : -1;
          int low = i + 1 < rtf.size() ? HexValue(rtf[i + 1]) : -1;
          if (high >= 0 && low >= 0) {
            emit(static_cast<char>(high * 16 + low));
            i += 2;
          } else if (high >= 0) {
            ++i;  // a cut escape shows nothing
          }
          break;
        }
        case '\r':
        case '\n':
          emit('\r');
          emit('\n');
          break;
        default:
          break;  // optional hyphen and the rest show nothing
      }
      continue;
    }
    size_t start = ++i;
    // Words are cut at 32 letters; any letters after that are read as ordinary text.
    while (i < rtf.size() && std::isalpha(static_cast<unsigned char>(rtf[i])) && i - start < 32)
      ++i;
    std::string word = rtf.substr(start, i - start);
    bool hasNumber = false;
    bool negative = false;
    long number = 0;
    if (i < rtf.size() && rtf[i] == '-') {
      negative = true;
      ++i;
    }
    // Every digit belongs to the word; the value saturates.
    while (i < rtf.size() && std::isdigit(static_cast<unsigned char>(rtf[i]))) {
      hasNumber = true;
      // Digits past the limit are consumed but ignored, so the value stays below about 10^9 and
      // fits in long.
      if (number < 100000000) number = number * 10 + (rtf[i] - '0');
      ++i;
    }
    if (negative) number = -number;
    if (i < rtf.size() && rtf[i] == ' ') ++i;  // the delimiting space belongs to the word
    if (firstInGroup && IsHiddenDestination(word)) {
      groups.back().hidden = true;
    } else if (word == "par" || word == "line" || word == "sect" || word == "page") {
      emit('\r');
      emit('\n');
    } else if (word == "tab") {
      emit('\t');
    } else if (word == "uc" && hasNumber) {
      groups.back().unicodeSkip = number < 0 ? 0 : static_cast<int>(number);
    } else if (word == "u" && hasNumber) {
      long code = number < 0 ? number + 65536 : number;
      emit(code >= 0 && code < 256 ? static_cast<char>(code) : '?');
      // The next unicodeSkip characters are the fallback text and are dropped.
      skipAfterUnicode = groups.back().unicodeSkip;
    }
  }
  // The control keeps a closing paragraph mark of its own; the document's
  // last one is not read back.
  if (out.size() >= 2 && out.compare(out.size() - 2, 2, "\r\n") == 0) out.resize(out.size() - 2);
  return out;
}

}  // namespace platform::sim
