/*
 * Reads and writes the INI answer file described with its declarations. ParseAnswerFile splits the
 * text into lines, drops a UTF-8 byte order mark and each line's trailing CR, then feeds the lines
 * in order to one Reader. The Reader keeps the current section and the feature names seen across
 * lines, writes each accepted answer straight into the caller's SetupAnswers, and stops at the
 * first line it refuses, after which the answers are reset to empty. FormatAnswerFile goes the
 * other way and refuses any value the Reader would not give back unchanged.
 */
#include "app/answer_file.h"

#include <set>

#include "app/bounded_file.h"
#include "platform/windows_text.h"

namespace app {

namespace {

const char kSetupSection[] = "Setup";
const char kFeaturesSection[] = "Features";

bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}

// Only spaces and tabs are stripped, so " \tA b " gives "A b" and an all-blank text gives "".
std::string Trimmed(const std::string& text) {
  size_t begin = 0, end = text.size();
  while (begin < end && IsBlank(text[begin])) ++begin;
  while (end > begin && IsBlank(text[end - 1])) --end;
  return text.substr(begin, end - begin);
}

// Tabs are blanks; every other control character is refused.
bool HasControlCharacter(const std::string& text) {
  // Bytes are read as unsigned, so bytes from 0x80 upwards, as in UTF-8 text, pass.
  for (unsigned char c : text)
    if ((c < 0x20 && c != '\t') || c == 0x7f) return true;
  return false;
}

bool ParseYesNo(const std::string& value, bool* yes) {
  // Matching is done on the FoldName form; on anything other than the two words, *yes is left as
  // it was.
  const std::string folded = platform::FoldName(value);
  if (folded != "YES" && folded != "NO") return false;
  *yes = folded == "YES";
  return true;
}

bool ParseSetupType(const std::string& value, int* type) {
  const std::string folded = platform::FoldName(value);
  if (folded == "TYPICAL")
    *type = kSetupTypeTypical;
  else if (folded == "MINIMAL")
    *type = kSetupTypeMinimal;
  else if (folded == "CUSTOM")
    *type = kSetupTypeCustom;
  else
    return false;
  return true;
}

// Null for a number outside the three, which FormatAnswerFile reports as an error rather than
// writing a line.
const char* SetupTypeName(int type) {
  switch (type) {
    case kSetupTypeTypical:
      return "Typical";
    case kSetupTypeMinimal:
      return "Minimal";
    case kSetupTypeCustom:
      return "Custom";
    default:
      return nullptr;
  }
}

// Holds references to the caller's answers and error, so an answer is stored the moment its line
// is read; the state carried between lines is the current section and the feature names seen.
class Reader {
 public:
  Reader(SetupAnswers* answers, std::string* error) : answers_(*answers), error_(*error) {}

  // The checks run in order: length and control characters on the raw line, then trimming,
  // comments, section headers and KEY=VALUE. Only the first '=' splits, so "  InstallDir = C:\A=B
  // " gives the key "InstallDir" and the value "C:\A=B".
  bool Line(size_t number, const std::string& raw) {
    number_ = number;
    if (raw.size() > kMaxAnswerLine)
      return Fail(std::string("longer than ") + std::to_string(kMaxAnswerLine) + " characters");
    if (HasControlCharacter(raw)) return Fail("a control character");
    const std::string line = Trimmed(raw);
    if (line.empty() || line[0] == ';' || line[0] == '#') return true;
    if (line[0] == '[') {
      // A lone "[" fails here, since its last character is '['; "[]" passes and then fails as an
      // unknown empty section.
      if (line.back() != ']') return Fail("a section name without its closing ']'");
      const std::string name = Trimmed(line.substr(1, line.size() - 2));
      if (platform::FoldName(name) == platform::FoldName(kSetupSection))
        section_ = Section::kSetup;
      else if (platform::FoldName(name) == platform::FoldName(kFeaturesSection))
        section_ = Section::kFeatures;
      else
        return Fail("unknown section [" + name + "] (only [Setup] and [Features])");
      return true;
    }
    const size_t equals = line.find('=');
    if (equals == std::string::npos) return Fail("not KEY=VALUE");
    const std::string key = Trimmed(line.substr(0, equals));
    const std::string value = Trimmed(line.substr(equals + 1));
    if (key.empty()) return Fail("a value without a key");
    switch (section_) {
      case Section::kNone:
        return Fail(key + "= comes before any section");
      case Section::kSetup:
        return SetupKey(key, value);
      case Section::kFeatures:
        return Feature(key, value);
    }
    return true;
  }

 private:
  enum class Section { kNone, kSetup, kFeatures };

  // Always false, so a caller can return Fail(...) directly; parsing stops at that line, so the
  // message names the first line refused.
  bool Fail(const std::string& why) {
    error_ = std::string("line ") + std::to_string(number_) + ": " + why;
    return false;
  }

  // The duplicate test comes first, so a key given twice fails even when its second value is also
  // bad. Only UserName and Organization pass true for mayBeEmpty. The limit applies to the trimmed
  // value.
  bool Text(const std::string& key, const std::string& value, size_t limit,
            std::optional<std::string>* into, bool mayBeEmpty) {
    if (into->has_value()) return Fail(key + " given twice");
    if (value.empty() && !mayBeEmpty) return Fail(key + " is empty");
    if (value.size() > limit)
      return Fail(key + std::string(" is longer than ") + std::to_string(limit) + " characters");
    *into = value;
    return true;
  }

  bool YesNo(const std::string& key, const std::string& value, std::optional<bool>* into) {
    if (into->has_value()) return Fail(key + " given twice");
    bool yes = false;
    if (!ParseYesNo(value, &yes)) return Fail(key + " must be Yes or No, not '" + value + "'");
    *into = yes;
    return true;
  }

  // The key is compared in folded form, but messages repeat it as written. SetupType checks for
  // duplicates itself because it is stored as an int, not through Text or YesNo.
  bool SetupKey(const std::string& key, const std::string& value) {
    const std::string k = platform::FoldName(key);
    if (k == "USERNAME") return Text(key, value, kMaxAnswerValue, &answers_.userName, true);
    if (k == "ORGANIZATION") return Text(key, value, kMaxAnswerValue, &answers_.organization, true);
    if (k == "ALLUSERS") return YesNo(key, value, &answers_.allUsers);
    if (k == "INSTALLDIR")
      return Text(key, value, kMaxAnswerFolder, &answers_.installFolder, false);
    if (k == "LANGUAGE") return Text(key, value, kMaxAnswerValue, &answers_.language, false);
    if (k == "PASSWORD") return Text(key, value, kMaxAnswerValue, &answers_.password, false);
    if (k == "LAUNCHPROGRAM") return YesNo(key, value, &answers_.launchProgram);
    if (k == "SHOWREADME") return YesNo(key, value, &answers_.showReadme);
    if (k == "SETUPTYPE") {
      if (answers_.setupType) return Fail(key + " given twice");
      int type = 0;
      if (!ParseSetupType(value, &type))
        return Fail(key + " must be Typical, Minimal or Custom, not '" + value + "'");
      answers_.setupType = type;
      return true;
    }
    return Fail("unknown key " + key + " in [Setup]");
  }

  // Feature names are not folded, so "Templates" and "TEMPLATES" count as two features. With 100
  // features already stored, the 101st fails at the count test.
  bool Feature(const std::string& name, const std::string& value) {
    if (name.size() > kMaxAnswerValue)
      return Fail(std::string("a feature name longer than ") + std::to_string(kMaxAnswerValue) +
                  " characters");
    if (!featureNames_.insert(name).second) return Fail("feature " + name + " given twice");
    if (answers_.features.size() >= kMaxAnswerFeatures)
      return Fail(std::string("more than ") + std::to_string(kMaxAnswerFeatures) + " features");
    bool yes = false;
    if (!ParseYesNo(value, &yes))
      return Fail("feature " + name + " must be Yes or No, not '" + value + "'");
    answers_.features.emplace_back(name, yes);
    return true;
  }

  SetupAnswers& answers_;
  std::string& error_;
  size_t number_ = 0;
  Section section_ = Section::kNone;
  std::set<std::string> featureNames_;
};

// A value the reader gives back as it was: printable, without blanks at
// its ends, within its limit.
bool Writable(const std::string& key, const std::string& value, size_t limit, std::string* error) {
  // Trimmed(value) != value catches blanks at either end, which the Reader would strip: " x" would
  // read back as "x".
  if (HasControlCharacter(value) || Trimmed(value) != value || value.size() > limit) {
    *error = key + " cannot be written to an answer file as it is";
    return false;
  }
  return true;
}

}  // namespace

// The answers are reset before anything else, so a refused file never leaves part of its answers
// behind.
bool ParseAnswerFile(const std::string& text, SetupAnswers* answers, std::string* error) {
  *answers = SetupAnswers();
  if (text.size() > kMaxAnswerFile) {
    *error = std::string("larger than ") + std::to_string(kMaxAnswerFile) + " bytes";
    return false;
  }
  // Skips a UTF-8 byte order mark; compare also works on a text shorter than three bytes.
  size_t at = text.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
  Reader reader(answers, error);
  // With at <= size, a text ending in '\n' yields one last empty line, which is skipped as blank.
  // For "a\nb": the first line is "a" (end 1), the second is "b" (end = size 3), then at becomes 4
  // and the loop stops.
  for (size_t number = 1; at <= text.size(); ++number) {
    size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(at, end - at);
    // Removes one CR, so files with CRLF endings read the same as files with LF endings.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!reader.Line(number, line)) {
      *answers = SetupAnswers();
      return false;
    }
    at = end + 1;
  }
  return true;
}

bool ReadAnswerFile(const platform::Files& files, const std::string& path, SetupAnswers* answers,
                    std::string* error) {
  if (files.IsDirectory(path)) {
    *error = "the answer file " + path + " is a folder";
    return false;
  }
  std::string text;
  // ReadAtMost keeps up to kMaxAnswerFile + 1 bytes, so a file that is too large reaches
  // ParseAnswerFile over the limit and is refused by its size check.
  if (!ReadAtMost(files.NativePath(path), kMaxAnswerFile, &text)) {
    *error = "cannot read the answer file " + path;
    return false;
  }
  std::string why;
  if (!ParseAnswerFile(text, answers, &why)) {
    *error = "the answer file " + path + ": " + why;
    return false;
  }
  return true;
}

// Keys are written in a fixed order with CRLF endings, and only the answers given are written.
// *text is set only on success, because out is moved into it at the end.
bool FormatAnswerFile(const SetupAnswers& answers, std::string* text, std::string* error) {
  std::string out = std::string("[") + kSetupSection + "]\r\n";
  // When Writable fails it sets *error itself; error was cleared before the first call, so a
  // still-empty error means the failure was an empty value that is not allowed.
  auto text_ = [&](const char* key, const std::optional<std::string>& value, size_t limit,
                   bool mayBeEmpty) {
    if (!value) return true;
    if ((value->empty() && !mayBeEmpty) || !Writable(key, *value, limit, error)) {
      if (error->empty()) *error = std::string(key) + " is empty";
      return false;
    }
    out += std::string(key) + "=" + *value + "\r\n";
    return true;
  };
  auto yesNo = [&](const char* key, const std::optional<bool>& value) {
    if (value) out += std::string(key) + "=" + (*value ? "Yes" : "No") + "\r\n";
  };
  error->clear();
  if (!text_("UserName", answers.userName, kMaxAnswerValue, true) ||
      !text_("Organization", answers.organization, kMaxAnswerValue, true))
    return false;
  yesNo("AllUsers", answers.allUsers);
  if (!text_("InstallDir", answers.installFolder, kMaxAnswerFolder, false)) return false;
  if (answers.setupType) {
    const char* name = SetupTypeName(*answers.setupType);
    if (!name) {
      *error = std::string("SetupType ") + std::to_string(*answers.setupType) + " has no name";
      return false;
    }
    out += std::string("SetupType=") + name + "\r\n";
  }
  if (!text_("Language", answers.language, kMaxAnswerValue, false) ||
      !text_("Password", answers.password, kMaxAnswerValue, false))
    return false;
  yesNo("LaunchProgram", answers.launchProgram);
  yesNo("ShowReadme", answers.showReadme);
  // An empty list writes no [Features] header at all.
  if (!answers.features.empty()) {
    if (answers.features.size() > kMaxAnswerFeatures) {
      *error = std::string("more than ") + std::to_string(kMaxAnswerFeatures) + " features";
      return false;
    }
    out += std::string("[") + kFeaturesSection + "]\r\n";
    std::set<std::string> seen;
    for (const auto& [name, install] : answers.features) {
      // A name must read back as a key: with '=' it would split at the wrong place, a leading ';'
      // or '#' makes a comment, a leading '[' a section, and an empty name has no key. The set
      // catches duplicates the Reader would refuse.
      const bool readsAsKey = !name.empty() && name.find('=') == std::string::npos &&
                              name[0] != ';' && name[0] != '#' && name[0] != '[';
      if (!readsAsKey || !Writable("feature " + name, name, kMaxAnswerValue, error) ||
          !seen.insert(name).second) {
        *error = "feature '" + name + "' cannot be written to an answer file";
        return false;
      }
      out += name + "=" + (install ? "Yes" : "No") + "\r\n";
    }
  }
  *text = std::move(out);
  return true;
}

}  // namespace app
