// How Windows compares and takes apart names: file and folder names, registry
// keys and values, services, environment variables. Every layer uses these,
// so that a name outside ASCII compares the same wherever it goes.
//
// Names are bytes in the ANSI code page. The table is Windows-1252's, the
// sim's code page; a Windows with another ANSI code page folds its own
// letters, which this table does not know.
#pragma once

#include <string>
#include <string_view>

namespace platform {

// One character in the case the system compares names in: ASCII letters,
// the Latin-1 letters 0xE0-0xFE (not 0xF7, the division sign) to 0xC0-0xDE,
// and s caron, oe, z caron, y diaeresis (0x9A, 0x9C, 0x9E, 0xFF) to 0x8A,
// 0x8C, 0x8E, 0x9F. A character with no upper-case form of its own in the
// code page, such as the sharp s or the micro sign, stays as it is.
char UpperNameChar(char c);
// The same pairs the other way round.
char LowerNameChar(char c);

// A name upper-cased character by character: the form names compare in, and
// the order the sim registry keeps and saves its keys in.
std::string FoldName(std::string_view name);
// The same fold to lower case, for tables kept in lower case.
std::string LowerName(std::string_view name);

// Whether two names are one name to the system.
bool SameName(std::string_view a, std::string_view b);
// Whether `text` begins with `prefix`, compared as names.
bool StartsWithNoCase(std::string_view text, std::string_view prefix);

// Whether two paths name the same file or folder as far as their text tells:
// names compare as SameName does; '/' separates like '\'; a run of
// separators counts as one, except the two that open a UNC path; trailing
// separators are ignored, except a drive root's ("C:\" is not "C:", which
// means the current folder of drive C). "." and "..", short names and
// relative paths are compared as written.
bool SamePath(std::string_view a, std::string_view b);

// The folder holding a path's last name: the text before its last separator
// ('\' or '/'), a drive root keeping its backslash ("C:\a" gives "C:\").
// Empty when there is no separator or the path is a root ("C:\", "\"). A
// trailing separator ends the last name: "C:\A\" gives "C:\A".
std::string ParentOf(std::string_view path);
// The text up to and including the last separator ("C:\A\b.exe" gives
// "C:\A\"); empty when there is none.
std::string ParentWithBackslash(std::string_view path);
// The path with a backslash at its end, added unless it ends with one
// already (an empty path gives "\").
std::string WithBackslash(std::string path);

// One path component as the system opens it: trailing dots and blanks
// dropped ("a.txt. " names "a.txt").
std::string_view OpenedComponent(std::string_view name);
// Whether a file or folder may carry this name (one component, already
// trimmed by OpenedComponent): not empty, no control character, none of
// <>:"/\|?* (the two wildcards allowed when `pattern`), and not a device
// name such as "CON", "aux.txt" or "com1", with or without an extension.
bool IsWindowsName(std::string_view name, bool pattern = false);

// Text without the blanks around it; `blanks` lists the characters that
// count as blanks.
constexpr std::string_view kBlanks = " \t";
constexpr std::string_view kBlanksAndLineEnds = " \t\r\n";
std::string_view TrimLeft(std::string_view text, std::string_view blanks = kBlanks);
std::string_view TrimRight(std::string_view text, std::string_view blanks = kBlanks);
std::string_view Trim(std::string_view text, std::string_view blanks = kBlanks);

// INI section and key names: the system's profile functions fold ASCII
// letters only, and the Wine comparison in tests/wine/ini holds the sim to
// that ("high_no_fold", "utf8_no_fold_beyond_ascii"). Text from UTF-8 and
// UTF-16 files compares in UTF-16.
bool SameProfileName(std::string_view a, std::string_view b);
bool SameProfileName(std::u16string_view a, std::u16string_view b);

}  // namespace platform
