/*
 * Keeps the run log. Each line gets a millisecond stamp counted from construction and has its line
 * breaks flattened. It then goes to the open file or, before Open succeeds, into a bounded
 * in-memory list. Open replays that list in order, followed by the count of lines that did not
 * fit, and later lines are flushed one at a time. SecretAnswer never receives the answer text.
 */
#include "app/setup_log.h"

#include <cstdio>

namespace app {

namespace {

// Long texts (a whole licence in a box) are cut: the log is read by people.
constexpr size_t kMaxLineText = 4000;

std::string OneLine(const std::string& text) {
  std::string line;
  line.reserve(text.size() < kMaxLineText ? text.size() : kMaxLineText);
  for (size_t i = 0; i < text.size(); ++i) {
    // The limit is checked before each character, so a 5000-character text keeps its first 4000
    // characters and ends in " [cut]". A text that ends exactly at the limit gets no marker.
    if (line.size() >= kMaxLineText) {
      line += " [cut]";
      break;
    }
    const char c = text[i];
    if (c == '\r' || c == '\n') {
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      line += " | ";
    } else {
      line += c;
    }
  }
  return line;
}

}  // namespace

SetupLog::SetupLog(platform::Files& files, const platform::System& system)
    : files_(files), system_(system), start_(system.PerformanceCounter()) {}

std::string SetupLog::DefaultFileName(const std::string& product, const platform::LocalTime& now) {
  std::string name;
  // Control characters and those a Windows file name cannot hold become '_', so "Tool: X" gives
  // "Tool_ X". An empty product leaves just the stamp after "Setup Log ".
  for (unsigned char c : product)
    name += (c < 0x20 || std::string("\\/:*?\"<>|").find(static_cast<char>(c)) != std::string::npos)
                ? '_'
                : static_cast<char>(c);
  if (name.size() > 100) name.resize(100);
  char stamp[64];
  std::snprintf(stamp, sizeof stamp, "%04d-%02d-%02d %02d-%02d-%02d", now.year, now.month, now.day,
                now.hour, now.minute, now.second);
  return "Setup Log " + (name.empty() ? std::string() : name + " ") + stamp + ".txt";
}

const char* SetupLog::SourceName(AnswerSource source) {
  switch (source) {
    case AnswerSource::kDefault:
      return "the default";
    case AnswerSource::kAnswerFile:
      return "the answer file";
    case AnswerSource::kPerson:
      break;
  }
  return "a person";
}

std::string SetupLog::Stamp() const {
  const uint64_t frequency = system_.PerformanceFrequency();
  const uint64_t ticks = system_.PerformanceCounter() - start_;
  // Whole seconds and the remainder are scaled separately, so the tick count is never multiplied
  // by 1000 in one step. At a frequency of 10,000,000 and 25,000,000 ticks, 2 * 1000 + 5,000,000 *
  // 1000 / 10,000,000 gives 2500. A zero frequency gives 0.
  const uint64_t ms =
      frequency ? ticks / frequency * 1000 + ticks % frequency * 1000 / frequency : 0;
  char stamp[32];
  std::snprintf(stamp, sizeof stamp, "%9llu ms  ", static_cast<unsigned long long>(ms));
  return stamp;
}

bool SetupLog::Open(const std::string& path) {
  std::lock_guard<std::mutex> hold(lock_);
  std::ofstream out(files_.NativePath(path), std::ios::binary | std::ios::app);
  if (!out) return false;
  // The new stream replaces out_ only once it has opened. On failure the pending lines stay in
  // memory for a later Open.
  out_ = std::move(out);
  path_ = path;
  for (const std::string& line : pending_) out_ << line;
  if (droppedLines_ > 0)
    out_ << Stamp() << droppedLines_ << " lines before the log opened were not kept\r\n";
  out_.flush();
  pending_.clear();
  pending_.shrink_to_fit();
  return static_cast<bool>(out_);
}

bool SetupLog::isOpen() const {
  std::lock_guard<std::mutex> hold(lock_);
  return out_.is_open();
}

void SetupLog::Write(const std::string& line) {
  std::lock_guard<std::mutex> hold(lock_);
  if (out_.is_open()) {
    // Flushed line by line: the stream is kept open, so this is one write.
    out_ << line;
    out_.flush();
    return;
  }
  if (pending_.size() < kMaxPendingLines)
    pending_.push_back(line);
  else
    ++droppedLines_;
}

void SetupLog::Line(const std::string& text) {
  Write(Stamp() + OneLine(text) + "\r\n");
}

void SetupLog::Answer(const std::string& question, const std::string& answer, AnswerSource source) {
  Line("Answer: " + question + " -> " + answer + " (" + SourceName(source) + ")");
}

void SetupLog::SecretAnswer(const std::string& question, AnswerSource source) {
  Line("Answer: " + question + " -> (not written to the log) (" + SourceName(source) + ")");
}

}  // namespace app
