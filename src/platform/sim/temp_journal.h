// The temporary files the sim makes beside the files it replaces (a copy
// in progress, an INI file being rewritten). Each one's name is written to
// the machine folder's journal before the file is created, so a run killed
// part-way leaves a record, and the next run removes exactly those files.
#pragma once

#include <mutex>
#include <string>
#include <vector>

namespace platform::sim {

class TempJournal {
 public:
  explicit TempJournal(std::string journalPath) : path_(std::move(journalPath)) {}

  const std::string& path() const { return path_; }
  // A fresh name for a temporary file beside `hostTarget`, noted in the
  // journal; empty when the journal cannot be written (then no temporary
  // file may be made, as it could not be cleaned up later).
  std::string NewTempFor(const std::string& hostTarget);
  // Notes a temporary file of a fixed name about to be created.
  bool Note(const std::string& hostPath);
  // Removes every noted file still there (regular files only) and empties
  // the journal. Gives the paths removed.
  std::vector<std::string> RemoveLeftovers();

 private:
  const std::string path_;
  std::mutex mutex_;
  unsigned counter_ = 0;
};

}  // namespace platform::sim
