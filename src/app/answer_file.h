// The answer file of an unattended install: an INI text giving what the
// pages would have asked. It comes from outside, so the reader bounds every
// size and refuses anything it does not understand (an unknown section or
// key, a key given twice, a value it cannot read) with a message naming the
// line, rather than guess.
//
//   [Setup]
//   UserName=Robin Ash          the customer page's name and organisation
//   Organization=Ash & Co
//   AllUsers=Yes                Yes: for anyone using the computer; No: only for me
//   InstallDir=C:\Tools\Tallyo  the installation folder
//   SetupType=Custom            Typical, Minimal or Custom
//   Language=French             a language file's name, without ".lan"
//   Password=...                the setup password of a locked setup
//   LaunchProgram=Yes           the launch boxes of the completion page
//   ShowReadme=No
//   [Features]
//   Templates=No                Yes installs the feature, No leaves it out
//
// Section and key names are read without regard to case; feature names are
// the script's, exactly. Lines beginning with ';' or '#' are comments.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/features.h"
#include "platform/files.h"

namespace app {

struct SetupAnswers {
  std::optional<std::string> userName;
  std::optional<std::string> organization;
  std::optional<bool> allUsers;
  std::optional<std::string> installFolder;
  std::optional<int> setupType;  // kSetupTypeTypical, ...Minimal or ...Custom
  std::optional<std::string> language;
  std::optional<std::string> password;
  std::optional<bool> launchProgram;
  std::optional<bool> showReadme;
  // Each feature named, with true to install it, in the file's order.
  std::vector<std::pair<std::string, bool>> features;

  bool operator==(const SetupAnswers&) const = default;
};

// The largest answer file read.
constexpr size_t kMaxAnswerFile = 64 * 1024;
// The longest line; the script's own values are shorter still.
constexpr size_t kMaxAnswerLine = 1024;
// The longest value: the script's 255-byte buffer; a folder, the system's
// path buffer less its zero.
constexpr size_t kMaxAnswerValue = 255;
constexpr size_t kMaxAnswerFolder = 259;
// As many features as the feature table holds.
constexpr size_t kMaxAnswerFeatures = 100;

// Reads an answer file's text; false with a message naming the line.
bool ParseAnswerFile(const std::string& text, SetupAnswers* answers, std::string* error);

// Reads the file (a Windows path); false with a message naming the file.
bool ReadAnswerFile(const platform::Files& files, const std::string& path, SetupAnswers* answers,
                    std::string* error);

// The text of an answer file that reads back as `answers`, every answer
// given written. False, with a message, for a value the file cannot carry
// (a control character, blanks at either end, a feature name with "=").
bool FormatAnswerFile(const SetupAnswers& answers, std::string* text, std::string* error);

}  // namespace app
