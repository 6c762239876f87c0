/*
 * Searches and replaces substrings without starting a match on the second byte of a double-byte
 * character when a lead-byte test is given. ReplaceAll builds a fresh string from the unchanged
 * original, so replacement text is never searched again. CollapseDoubleBackslashes is ReplaceAll
 * applied to doubled backslashes.
 */
#include "engine/text_replace.h"

namespace engine {

size_t FindPart(const std::string& text, std::string_view part, size_t start, LeadByteTest isLead) {
  if (part.empty()) return std::string::npos;
  if (isLead == nullptr) return text.find(part, start);
  for (size_t i = start; i < text.size();) {
    if (text.compare(i, part.size(), part) == 0) return i;
    // A lead byte also skips its trailing byte; a lead byte in the last position advances by one.
    i += isLead(static_cast<unsigned char>(text[i])) && i + 1 < text.size() ? 2 : 1;
  }
  return std::string::npos;
}

int ReplaceAll(std::string& text, std::string_view from, std::string_view to, LeadByteTest isLead) {
  size_t pos = FindPart(text, from, 0, isLead);
  if (pos == std::string::npos) return 0;
  std::string out;
  out.reserve(text.size());
  size_t last = 0;
  int count = 0;
  while (pos != std::string::npos) {
    out.append(text, last, pos - last);
    out.append(to);
    last = pos + from.size();
    ++count;
    pos = FindPart(text, from, last, isLead);
  }
  out.append(text, last, std::string::npos);
  text = std::move(out);
  return count;
}

void CollapseDoubleBackslashes(std::string& text, LeadByteTest isLead) {
  ReplaceAll(text, "\\\\", "\\", isLead);
}

}  // namespace engine
