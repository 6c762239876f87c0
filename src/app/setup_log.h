// The run log a person or a deployment tool reads after the run: one line
// per step, each with the milliseconds since the run started. Lines written
// before the file is known are kept and written when it opens.
#pragma once

#include <cstdint>
#include <fstream>
#include <mutex>
#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/system.h"

namespace app {

// Who gave the answer to a question the run asked.
enum class AnswerSource { kPerson, kDefault, kAnswerFile };

class SetupLog {
 public:
  SetupLog(platform::Files& files, const platform::System& system);

  // "Setup Log <product> <yyyy-mm-dd hh-mm-ss>.txt", with the characters a
  // file name cannot hold in the product name replaced.
  static std::string DefaultFileName(const std::string& product, const platform::LocalTime& now);
  // "a person", "the default", "the answer file".
  static const char* SourceName(AnswerSource source);

  // Starts writing to this file (a Windows path; appended to), the lines
  // so far first. False when it cannot be created; the lines stay in
  // memory.
  bool Open(const std::string& path);
  bool isOpen() const;
  const std::string& path() const { return path_; }

  // One line; line breaks in the text become " | ". Safe from any thread;
  // each line reaches the file at once, so a crash loses nothing written.
  void Line(const std::string& text);
  // A question answered without a box: "Answer: QUESTION -> ANSWER (WHO)".
  void Answer(const std::string& question, const std::string& answer, AnswerSource source);
  // The same for an answer that must never be written (a password).
  void SecretAnswer(const std::string& question, AnswerSource source);

  // Lines kept in memory while no file is open; later ones are counted
  // and the count written instead.
  static constexpr size_t kMaxPendingLines = 20000;

 private:
  std::string Stamp() const;
  void Write(const std::string& line);

  platform::Files& files_;
  const platform::System& system_;
  const uint64_t start_;
  mutable std::mutex lock_;
  std::string path_;
  std::ofstream out_;
  std::vector<std::string> pending_;
  size_t droppedLines_ = 0;
};

}  // namespace app
