/*
 * Keeps a journal of temporary-file paths, one per line. NewTempFor makes a unique name from the
 * process id and a counter and passes it to Note, which appends it. RemoveLeftovers reads the
 * lines back, unlinks each one that is a regular file, then deletes the journal. The mutex orders
 * these calls within one object.
 */
#include "platform/sim/temp_journal.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <sstream>

#include "platform/sim/atomic_file.h"

namespace platform::sim {

namespace {
// Longer lines are not names this program wrote.
constexpr size_t kMaxJournalLine = 4096;
}  // namespace

bool TempJournal::Note(const std::string& hostPath) {
  if (hostPath.empty() || hostPath.size() > kMaxJournalLine ||
      hostPath.find('\n') != std::string::npos)
    return false;
  std::lock_guard lock(mutex_);
  int fd = open(path_.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | O_NOFOLLOW, 0644);
  if (fd < 0) return false;
  const std::string line = hostPath + "\n";
  // A short write counts as failure, so Note reports success only when the whole line reached the
  // file.
  const bool written = write(fd, line.data(), line.size()) == static_cast<ssize_t>(line.size());
  return close(fd) == 0 && written;
}

std::string TempJournal::NewTempFor(const std::string& hostTarget) {
  unsigned number;
  {
    std::lock_guard lock(mutex_);
    number = ++counter_;
  }
  // E.g. process 412 on its third call gets the target followed by ".qn412-3.tmp".
  const std::string name =
      hostTarget + ".qn" + std::to_string(getpid()) + "-" + std::to_string(number) + ".tmp";
  return Note(name) ? name : std::string();
}

std::vector<std::string> TempJournal::RemoveLeftovers() {
  std::lock_guard lock(mutex_);
  std::vector<std::string> removed;
  std::string text;
  if (!ReadWholeFile(path_, &text)) return removed;
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    struct stat st;
    if (line.empty() || line.size() > kMaxJournalLine) continue;
    if (lstat(line.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
    if (unlink(line.c_str()) == 0) removed.push_back(line);
  }
  unlink(path_.c_str());
  return removed;
}

}  // namespace platform::sim
