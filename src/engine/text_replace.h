// The plain substring edits that macro expansion is built from: exact,
// case-sensitive, every non-overlapping occurrence, left to right, one pass.
// In a double-byte code page a match never starts on the second byte of a
// character (whose value may be that of "\" or "["), given the code page's
// lead-byte test; without one every byte is a character.
#pragma once

#include <string>
#include <string_view>

namespace engine {

using LeadByteTest = bool (*)(unsigned char);

inline bool Contains(std::string_view text, std::string_view part) {
  return text.find(part) != std::string_view::npos;
}

// The first occurrence of `part` at or after `start` (a character boundary)
// that begins on a character boundary; npos when none.
size_t FindPart(const std::string& text, std::string_view part, size_t start,
                LeadByteTest isLead = nullptr);

// Replaces every occurrence of `from` by `to`; an empty `from` changes
// nothing. Text brought in by `to` is never searched again in this pass.
// Returns the number of replacements.
int ReplaceAll(std::string& text, std::string_view from, std::string_view to,
               LeadByteTest isLead = nullptr);

// Every "\\" becomes "\" in one pass, so three backslashes become two.
void CollapseDoubleBackslashes(std::string& text, LeadByteTest isLead = nullptr);

}  // namespace engine
