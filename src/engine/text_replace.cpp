#include "engine/text_replace.h"

namespace engine {

int ReplaceAll(std::string& text, std::string_view from, std::string_view to) {
  if (from.empty()) return 0;
  size_t pos = text.find(from);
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
    pos = text.find(from, last);
  }
  out.append(text, last, std::string::npos);
  text = std::move(out);
  return count;
}

void CollapseDoubleBackslashes(std::string& text) {
  ReplaceAll(text, "\\\\", "\\");
}

std::string WithTrailingBackslash(std::string text) {
  if (text.empty() || text.back() != '\\') text += '\\';
  return text;
}

}  // namespace engine
