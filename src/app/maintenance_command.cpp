/*
 * Splits the maintenance program's command line into the program and its arguments, then reads the
 * arguments as a mode switch and one product code. Both steps go through NextWord. It reads one
 * word, either blank-separated or in double quotes, and moves a shared cursor past it, so each
 * call picks up where the last one stopped.
 */
#include "app/maintenance_command.h"

namespace app {
namespace {

bool Blank(char c) {
  return c == ' ' || c == '\t';
}

// The next word: quoted text without its quotes, or up to a blank.
std::string NextWord(const std::string& line, size_t* at) {
  while (*at < line.size() && Blank(line[*at])) ++*at;
  std::string word;
  // An opening quote takes everything up to the next quote, blanks included, or to the end of the
  // line when none closes it. The cursor lands just past the closing quote, so `"a b"c` gives `a
  // b` and leaves the cursor on c.
  if (*at < line.size() && line[*at] == '"') {
    const size_t end = line.find('"', *at + 1);
    const size_t stop = end == std::string::npos ? line.size() : end;
    word = line.substr(*at + 1, stop - *at - 1);
    *at = end == std::string::npos ? line.size() : end + 1;
  } else {
    const size_t start = *at;
    while (*at < line.size() && !Blank(line[*at])) ++*at;
    word = line.substr(start, *at - start);
  }
  return word;
}

}  // namespace

void SplitCommandLine(const std::string& line, std::string* program, std::string* arguments) {
  size_t at = 0;
  *program = NextWord(line, &at);
  while (at < line.size() && Blank(line[at])) ++at;
  *arguments = line.substr(at);
}

bool ParseMaintenanceCommand(const std::string& arguments, MaintenanceCommand* command,
                             std::string* error) {
  size_t at = 0;
  const std::string option = NextWord(arguments, &at);
  // Quotes are already stripped, so `"/S"` passes while `/Rx` or `R` fail; the second character
  // alone picks the mode, in either case.
  if (option.size() != 2 || (option[0] != '/' && option[0] != '-')) {
    *error = "no /R, /S or /M switch";
    return false;
  }
  switch (option[1]) {
    case 'R':
    case 'r':
      command->mode = MaintenanceMode::kRemove;
      break;
    case 'S':
    case 's':
      command->mode = MaintenanceMode::kSilentRemove;
      break;
    case 'M':
    case 'm':
      command->mode = MaintenanceMode::kModify;
      break;
    default:
      *error = "unknown switch " + option;
      return false;
  }
  command->productCode = NextWord(arguments, &at);
  while (at < arguments.size() && Blank(arguments[at])) ++at;
  if (command->productCode.empty()) {
    *error = "no product code after " + option;
    return false;
  }
  // Trailing blanks were skipped above, so only a further word fails: `/R {X} {Y}` is refused, `/R
  // {X}  ` is accepted.
  if (at < arguments.size()) {
    *error = "more than one product code";
    return false;
  }
  return true;
}

}  // namespace app
