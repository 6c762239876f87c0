// Edits of the main script (setup.inf) that the media layout needs, keeping
// every other line as the author wrote it.
#pragma once

#include <string>
#include <vector>

namespace pack {

class IniText {
 public:
  explicit IniText(const std::string& text);

  // Value of a key as the engine's profile reads would see it (section and
  // key names compared without case; blanks around the value removed).
  std::string Get(const std::string& section, const std::string& key) const;
  // Replaces the key's value, or adds the key (and the section) at the end.
  void Set(const std::string& section, const std::string& key, const std::string& value);
  // The text with CR LF line ends.
  std::string Text() const;

 private:
  std::vector<std::string> lines_;
};

}  // namespace pack
