/*
 * Holds an INI-style script as a vector of lines, so single keys can be read or rewritten while
 * every other line stays as written. The constructor splits the text at CR, LF or CR LF and drops
 * NUL bytes. Get and Set scan those lines with SectionName and KeyOf, comparing names through
 * platform::SameProfileName, and Text joins the lines again with CR LF. Get returns the first
 * match; Set edits only the first section of the given name.
 */
#include "package_script.h"

#include <string_view>

#include "platform/windows_text.h"

namespace pack {

namespace {

// "[NAME]" gives NAME; anything else gives nothing.
bool SectionName(const std::string& line, std::string& name) {
  const std::string t(platform::Trim(line));
  if (t.size() < 2 || t.front() != '[') return false;
  const std::size_t close = t.find(']');
  if (close == std::string::npos) return false;
  name = platform::Trim(std::string_view(t).substr(1, close - 1));
  return true;
}

bool KeyOf(const std::string& line, std::string& key, std::string& value) {
  const std::size_t eq = line.find('=');
  if (eq == std::string::npos) return false;
  key = platform::Trim(std::string_view(line).substr(0, eq));
  value = platform::Trim(std::string_view(line).substr(eq + 1));
  // A key starting with ';' marks a comment line and is never matched; a line with no '=' is not a
  // key.
  return !key.empty() && key[0] != ';';
}

}  // namespace

IniText::IniText(const std::string& text) {
  std::string current;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\r' || c == '\n') {
      lines_.push_back(current);
      current.clear();
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else if (c != '\0') {
      current.push_back(c);
    }
  }
  if (!current.empty()) lines_.push_back(current);
}

std::string IniText::Get(const std::string& section, const std::string& key) const {
  bool inside = false;
  for (const auto& line : lines_) {
    std::string name, k, v;
    if (SectionName(line, name)) {
      // Every header resets inside, so Get searches each section of that name in turn and returns
      // the first match.
      inside = platform::SameProfileName(name, section);
    } else if (inside && KeyOf(line, k, v) && platform::SameProfileName(k, key)) {
      return v;
    }
  }
  // A missing key and an empty value both give the empty string.
  return "";
}

void IniText::Set(const std::string& section, const std::string& key, const std::string& value) {
  bool inside = false;
  std::size_t section_end = lines_.size();
  bool found_section = false;
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    std::string name, k, v;
    if (SectionName(lines_[i], name)) {
      // A header ends the matched section; section_end stays at lines_.size() when that section is
      // the last.
      if (inside) {
        section_end = i;
        inside = false;
      }
      // found_section stops a later section of the same name from being searched, so its keys are
      // neither replaced nor appended to.
      if (platform::SameProfileName(name, section) && !found_section) {
        inside = found_section = true;
        section_end = lines_.size();
      }
    } else if (inside && KeyOf(lines_[i], k, v) && platform::SameProfileName(k, key)) {
      // The key keeps its trimmed spelling; blanks around '=' are dropped.
      lines_[i] = k + "=" + value;
      return;
    }
  }
  if (!found_section) {
    // A blank line separates the new section from a non-blank last line.
    if (!lines_.empty() && !platform::Trim(lines_.back()).empty()) lines_.push_back("");
    lines_.push_back("[" + section + "]");
    lines_.push_back(key + "=" + value);
    return;
  }
  // Insert after the section's last non-blank line.
  std::size_t at = section_end;
  while (at > 0 && platform::Trim(lines_[at - 1]).empty()) --at;
  lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(at), key + "=" + value);
}

std::string IniText::Text() const {
  std::string out;
  for (const auto& line : lines_) out += line + "\r\n";
  return out;
}

}  // namespace pack
