// Text in shell-link files: the links store UTF-16, the sim's programs use
// the Windows-1252 code page.
#pragma once

#include <cstdint>
#include <string>

namespace platform::sim {

std::u16string Cp1252ToUtf16(const std::string& text);
// Characters the code page cannot hold become '?'.
std::string Utf16ToCp1252(const std::u16string& text);

}  // namespace platform::sim
