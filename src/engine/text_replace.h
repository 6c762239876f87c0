// The plain substring edits that macro expansion is built from: exact,
// case-sensitive, every non-overlapping occurrence, left to right, one pass.
#pragma once

#include <string>
#include <string_view>

namespace engine {

inline bool Contains(std::string_view text, std::string_view part) {
  return text.find(part) != std::string_view::npos;
}

// Replaces every occurrence of `from` by `to`; an empty `from` changes
// nothing. Text brought in by `to` is never searched again in this pass.
// Returns the number of replacements.
int ReplaceAll(std::string& text, std::string_view from, std::string_view to);

// Every "\\" becomes "\" in one pass, so three backslashes become two.
void CollapseDoubleBackslashes(std::string& text);

// Appends a backslash unless the text already ends with one.
std::string WithTrailingBackslash(std::string text);

}  // namespace engine
