/*
 * Small parsers for layout text: clamped integers and coordinates, brace removal, field splitting
 * and bracket replacement, each working on a copy and never failing.
 */
#include "pages/layout_text.h"

#include <climits>

namespace pages {

int LenientInt(const std::string& text) {
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  long long value = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    value = value * 10 + (text[i] - '0');
    // Capping at INT_MAX + 1 keeps the long long from overflowing on long digit runs and lets
    // "-2147483648" read as INT_MIN, while the positive case is lowered to INT_MAX below.
    if (value > static_cast<long long>(INT_MAX) + 1) value = static_cast<long long>(INT_MAX) + 1;
  }
  if (negative) value = -value;
  if (value > INT_MAX) value = INT_MAX;
  return static_cast<int>(value);
}

int LenientCoordinate(const std::string& text) {
  constexpr int kLimit = 32767;
  int value = LenientInt(text);
  return value > kLimit ? kLimit : value < -kLimit ? -kLimit : value;
}

std::string RemoveBraces(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text)
    if (c != '{' && c != '}') out += c;
  return out;
}

std::vector<std::string> SplitFields(const std::string& text, char separator, size_t maxFields,
                                     bool* dropped) {
  std::vector<std::string> fields;
  size_t start = 0;
  if (dropped) *dropped = false;
  while (true) {
    size_t end = text.find(separator, start);
    // The limit is checked before each field is added, so a trailing separator past the limit
    // still sets `dropped`: "a,b," with two fields gives "a","b" and true. Empty text gives one
    // empty field.
    if (fields.size() == maxFields) {
      if (dropped) *dropped = true;
      break;
    }
    fields.push_back(
        text.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return fields;
}

std::string BracketsToAngles(std::string text) {
  for (char& c : text) {
    if (c == '[') c = '<';
    if (c == ']') c = '>';
  }
  return text;
}

}  // namespace pages
