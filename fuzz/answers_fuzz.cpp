// libFuzzer target: what an administrator hands setup.exe, read as the
// outside data it is. One input is cut at "\x01\x02" into a command line
// and an answer file. A command line gives bounded values, each switch not
// understood named in a bounded text; an answer file is refused with a
// message naming its line (or its size) or read into answers within every
// bound that write out and read back the same.
//
// Build and run: tools/fuzz-answers.sh SECONDS
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>

#include "app/answer_file.h"
#include "app/command_line.h"

namespace {

void Check(bool condition, const char* what) {
  if (condition) return;
  std::fprintf(stderr, "answers_fuzz: %s\n", what);
  std::abort();
}

void CheckPath(const std::string& value) {
  Check(value.size() <= app::kMaxSwitchPath, "a switch's path fits the path buffer");
  for (unsigned char c : value) Check(c >= 0x20 && c != 0x7f, "a switch's path is printable");
}

void ReadCommandLine(const std::string& line) {
  const app::SetupOptions options = app::ParseCommandLine(line);
  CheckPath(options.installFolder);
  CheckPath(options.logFile);
  CheckPath(options.answersFile);
  CheckPath(options.saveAnswersFile);
  Check(options.unknownSwitch.size() <= 100, "a switch not understood is named briefly");
}

void ReadAnswers(const std::string& text) {
  app::SetupAnswers answers;
  std::string error;
  if (!app::ParseAnswerFile(text, &answers, &error)) {
    Check(error.rfind("line ", 0) == 0 || error.rfind("larger than ", 0) == 0,
          "a refusal names its line or the size");
    Check(answers == app::SetupAnswers(), "a refused file gives no answers");
    return;
  }
  auto bounded = [](const std::optional<std::string>& value, size_t limit) {
    return !value || value->size() <= limit;
  };
  Check(bounded(answers.userName, app::kMaxAnswerValue) &&
            bounded(answers.organization, app::kMaxAnswerValue) &&
            bounded(answers.installFolder, app::kMaxAnswerFolder) &&
            bounded(answers.language, app::kMaxAnswerValue) &&
            bounded(answers.password, app::kMaxAnswerValue),
        "every value within its bound");
  Check(!answers.setupType || (*answers.setupType >= app::kSetupTypeTypical &&
                               *answers.setupType <= app::kSetupTypeCustom),
        "a known setup type");
  Check(answers.features.size() <= app::kMaxAnswerFeatures, "no more features than the table");
  std::set<std::string> names;
  for (const auto& feature : answers.features)
    Check(!feature.first.empty() && names.insert(feature.first).second, "each feature named once");

  std::string written;
  if (!app::FormatAnswerFile(answers, &written, &error)) return;
  app::SetupAnswers again;
  Check(app::ParseAnswerFile(written, &again, &error), "what is written reads back");
  Check(again == answers, "and reads back the same");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  const size_t cut = input.find("\x01\x02");
  ReadCommandLine(input.substr(0, cut));
  ReadAnswers(cut == std::string::npos ? input : input.substr(cut + 2));
  return 0;
}
