#include "platform/sim/profile_answers.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::sim {
namespace {

// Copies a string the way the system copies one value: cut to size - 1
// characters and zero-terminated.
uint32_t CopyString(std::string_view text, char* buffer, uint32_t size) {
  size_t n = std::min<size_t>(text.size(), size - 1);
  std::memcpy(buffer, text.data(), n);
  buffer[n] = '\0';
  return static_cast<uint32_t>(n);
}

// The bytes the system copies for a list of zero-terminated names closed by
// a second zero. The whole list is copied only when it leaves a byte free;
// otherwise the first size - 2 bytes of it, closed by a single zero.
std::string ListBytes(const std::vector<std::string>& names, uint32_t size) {
  std::string list;
  for (const std::string& name : names) {
    list += name;
    list += '\0';
  }
  list += '\0';
  if (list.size() <= size - 1) return list;
  list.resize(size >= 2 ? size - 2 : 0);
  list += '\0';
  return list;
}

// Copies the bytes of ListBytes; the count excludes the closing zero.
uint32_t CopyList(const std::string& bytes, char* buffer) {
  std::memcpy(buffer, bytes.data(), bytes.size());
  return static_cast<uint32_t>(bytes.size() - 1);
}

// The default loses trailing spaces (one character always stays) and one
// pair of enclosing quotes.
std::string_view CleanDefault(const char* defaultValue) {
  std::string_view text = defaultValue ? defaultValue : "";
  while (text.size() > 1 && text.back() == ' ') text.remove_suffix(1);
  if (text.size() >= 2 && (text.front() == '"' || text.front() == '\'') &&
      text.back() == text.front()) {
    text = text.substr(1, text.size() - 2);
  }
  return text;
}

}  // namespace

uint32_t AnswerRead(const IniDocument& document, const char* section, const char* key,
                    const char* defaultValue, char* buffer, uint32_t size) {
  if (!buffer || size == 0) return 0;
  if (!section) return CopyList(ListBytes(document.SectionNames(), size), buffer);
  if (!key) {
    // A key list that would read as an empty string gives the default
    // instead: no keys, a first key with an empty name, or a cut to nothing.
    std::string list = ListBytes(document.KeyNames(section), size);
    if (list[0] != '\0') return CopyList(list, buffer);
  } else if (std::optional<std::string> value = document.Value(section, key)) {
    return CopyString(*value, buffer, size);
  }
  return CopyString(CleanDefault(defaultValue), buffer, size);
}

bool ApplyWrite(IniDocument& document, const char* section, const char* key, const char* value) {
  return !key     ? document.RemoveSection(section)
         : !value ? document.RemoveKey(section, key)
                  : document.SetValue(section, key, value);
}

}  // namespace platform::sim
