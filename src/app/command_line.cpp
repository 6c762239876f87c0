#include "app/command_line.h"

#include "pages/cancel_setup.h"
#include "platform/windows_text.h"

namespace app {

namespace {

// How much of a switch not understood is repeated in the box and the log.
constexpr size_t kShownSwitch = 80;

bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

bool HasControlCharacter(const std::string& text) {
  for (unsigned char c : text)
    if (c < 0x20 || c == 0x7f) return true;
  return false;
}

std::string Shown(const std::string& text) {
  return text.size() <= kShownSwitch ? text : text.substr(0, kShownSwitch) + "...";
}

void NotUnderstood(SetupOptions& options, const std::string& written) {
  if (options.unknownSwitch.empty()) options.unknownSwitch = Shown(written);
}

// A path value: present, bounded and printable.
bool TakePath(SetupOptions& options, const std::string& written, const std::string& value,
              std::string* into) {
  if (value.empty() || value.size() > kMaxSwitchPath || HasControlCharacter(value)) {
    NotUnderstood(options, written);
    return false;
  }
  *into = value;
  return true;
}

// The rest of the line after "/D=": blanks at its end go, and the quotes
// round it (whether they open before "/D=" or after it; a folder name
// holds no quote).
std::string RestOfLine(const std::string& rest) {
  std::string value = rest;
  while (!value.empty() && IsBlank(value.back())) value.pop_back();
  if (!value.empty() && value.back() == '"') value.pop_back();
  if (!value.empty() && value.front() == '"') value.erase(0, 1);
  return value;
}

// One switch as the shell would split it: up to a blank outside quotes,
// with the quotes taken out. `written` keeps the text as typed.
std::string NextToken(const std::string& line, size_t* at, std::string* written) {
  std::string token;
  bool quoted = false;
  const size_t start = *at;
  for (; *at < line.size(); ++*at) {
    const char c = line[*at];
    if (c == '"') {
      quoted = !quoted;
      continue;
    }
    if (!quoted && IsBlank(c)) break;
    token += c;
  }
  *written = line.substr(start, *at - start);
  return token;
}

// Where the folder of /D= ends: at the end of the line, or where a blank
// is followed by another switch. A folder name never holds "/", so a
// folder with blanks is read whole and a switch after it still counts.
size_t EndOfFolder(const std::string& line, size_t from) {
  for (size_t at = from; at < line.size(); ++at) {
    if (!IsBlank(line[at])) continue;
    size_t next = at;
    while (next < line.size() && IsBlank(line[next])) ++next;
    if (next < line.size() && (line[next] == '/' || (line[next] == '"' && next + 1 < line.size() &&
                                                     line[next + 1] == '/')))
      return at;
  }
  return line.size();
}

bool StartsWithInstallFolder(const std::string& line, size_t at) {
  if (at < line.size() && line[at] == '"') ++at;
  return line.size() - at >= 3 && line[at] == '/' && (line[at + 1] == 'D' || line[at + 1] == 'd') &&
         line[at + 2] == '=';
}

}  // namespace

SetupOptions ParseCommandLine(const std::string& whole) {
  SetupOptions options;
  std::string line = whole;
  if (line.size() > kMaxCommandLine) {
    NotUnderstood(options, std::string("(a command line longer than ") +
                               std::to_string(kMaxCommandLine) + " characters)");
    line.resize(kMaxCommandLine);
  }
  size_t at = 0;
  while (true) {
    while (at < line.size() && IsBlank(line[at])) ++at;
    if (at >= line.size()) break;
    if (StartsWithInstallFolder(line, at)) {
      const size_t value = line.find('=', at) + 1;
      const size_t end = EndOfFolder(line, value);
      TakePath(options, RestOfLine(line.substr(at, end - at)),
               RestOfLine(line.substr(value, end - value)), &options.installFolder);
      at = end;
      continue;
    }
    std::string written;
    const std::string token = NextToken(line, &at, &written);
    if (token.size() < 2 || token[0] != '/') {
      NotUnderstood(options, written);
      continue;
    }
    const size_t equals = token.find('=');
    const std::string name =
        platform::FoldName(token.substr(1, equals == std::string::npos ? equals : equals - 1));
    const bool hasValue = equals != std::string::npos;
    const std::string value = hasValue ? token.substr(equals + 1) : std::string();
    if (!hasValue && name == "S") {
      options.silent = true;
    } else if (!hasValue && name == "NORESTART") {
      options.noRestart = true;
    } else if (!hasValue && name == "?") {
      options.help = true;
    } else if (hasValue && name == "LOG") {
      TakePath(options, written, value, &options.logFile);
    } else if (hasValue && name == "ANSWERS") {
      TakePath(options, written, value, &options.answersFile);
    } else if (hasValue && name == "SAVEANSWERS") {
      TakePath(options, written, value, &options.saveAnswersFile);
    } else {
      NotUnderstood(options, written);
    }
  }
  return options;
}

std::string JoinArguments(const std::vector<std::string>& arguments) {
  std::string line;
  for (size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    if (!line.empty()) line += ' ';
    const bool blank = argument.find_first_of(" \t") != std::string::npos;
    if (blank && !StartsWithInstallFolder(argument, 0) && argument.find('"') == std::string::npos)
      line += '"' + argument + '"';
    else
      line += argument;
    if (line.size() > kMaxCommandLine) break;  // the reader stops there anyway
  }
  return line;
}

std::string SwitchesHelpText() {
  return "setup.exe [/S] [/LOG=FILE] [/ANSWERS=FILE] [/SAVEANSWERS=FILE] [/NORESTART] [/?] "
         "[/D=PATH]\r\n"
         "\r\n"
         "/S  -  silent: no page, nothing waits for a person\r\n"
         "/D=PATH  -  the installation folder (blanks allowed)\r\n"
         "/LOG=FILE  -  where the log of the run goes\r\n"
         "/ANSWERS=FILE  -  the pages' answers, from a file\r\n"
         "/SAVEANSWERS=FILE  -  save this run's answers\r\n"
         "/NORESTART  -  never restart\r\n"
         "/?  -  this list\r\n"
         "\r\n"
         "Exit status: 0 installed, 1602 cancelled, 1603 failed, 3010 installed and a restart "
         "needed.";
}

int ShowSwitchesHelp(platform::Platform& platform, const SetupOptions& options) {
  if (!options.silent)
    platform.ui.ShowMessageBox(SwitchesHelpText(), pages::kSetupCaption,
                               platform::kMbOk | platform::kMbIconInformation);
  return 0;
}

}  // namespace app
