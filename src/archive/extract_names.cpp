#include "archive/extract_names.h"

#include <cstring>

#include "platform/windows_text.h"

namespace archive {
namespace {

bool IsForbiddenChar(unsigned char c) {
  return c < 0x20 || std::strchr("<>\"|?*", c) != nullptr;
}

// Names that open a device wherever they appear, with or without extension.
bool IsDeviceName(const std::string& name) {
  std::string base = name.substr(0, name.find('.'));
  while (!base.empty() && base.back() == ' ') base.pop_back();
  base = platform::FoldName(base);
  if (base == "CON" || base == "PRN" || base == "AUX" || base == "NUL" || base == "CONIN$" ||
      base == "CONOUT$" || base == "CLOCK$") {
    return true;
  }
  return base.size() == 4 && (base.compare(0, 3, "COM") == 0 || base.compare(0, 3, "LPT") == 0) &&
         base[3] >= '0' && base[3] <= '9';
}

}  // namespace

std::string ExtractedFileName(const std::string& stored) {
  size_t cut = stored.find_last_of("\\/:");
  std::string name = cut == std::string::npos ? stored : stored.substr(cut + 1);
  // "a.txt. " names the same file as "a.txt", and ".." would name the parent.
  while (!name.empty() && (name.back() == '.' || name.back() == ' ')) name.pop_back();
  if (name.empty()) return {};
  for (unsigned char c : name) {
    if (IsForbiddenChar(c)) return {};
  }
  if (IsDeviceName(name)) return {};
  return name;
}

bool IsPlainCabinetName(const std::string& name) {
  return !name.empty() && ExtractedFileName(name) == name;
}

}  // namespace archive
