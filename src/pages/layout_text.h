// The small text rules of layout files: lenient numbers, braces, fields.
#pragma once

#include <string>
#include <vector>

namespace pages {

// Leading blanks, an optional sign and decimal digits, as atoi reads them;
// anything else reads as 0. Clamped to the int range instead of wrapping.
int LenientInt(const std::string& text);
// A pixel coordinate: LenientInt kept within what a window can use.
int LenientCoordinate(const std::string& text);
// The value with every "{" and "}" removed.
std::string RemoveBraces(const std::string& text);
// Splits at every separator; at most `maxFields` fields are kept and
// `dropped` (when given) says whether more were there.
std::vector<std::string> SplitFields(const std::string& text, char separator, size_t maxFields,
                                     bool* dropped = nullptr);
// Every "[" becomes "<" and every "]" becomes ">".
std::string BracketsToAngles(std::string text);

}  // namespace pages
