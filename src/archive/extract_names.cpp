#include "archive/extract_names.h"

#include "platform/windows_text.h"

namespace archive {

std::string ExtractedFileName(const std::string& stored) {
  size_t cut = stored.find_last_of("\\/:");
  std::string name = cut == std::string::npos ? stored : stored.substr(cut + 1);
  // "a.txt. " names the same file as "a.txt", and ".." would name the parent.
  name = std::string(platform::OpenedComponent(name));
  if (!platform::IsWindowsName(name)) return {};
  return name;
}

bool IsPlainCabinetName(const std::string& name) {
  return !name.empty() && ExtractedFileName(name) == name;
}

}  // namespace archive
