// Runs FDICopy over a test's in-memory files and records every notification
// and every member written, with scripted answers for the callbacks.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "archive/fdi.h"
#include "memory_files.h"

namespace archive_test {

struct Member {
  std::string name;
  Bytes data;
  uint16_t date = 0, time = 0, attributes = 0;
  bool execute = false;
};

struct Answers {
  // Per copy-file: "copy" (default), "skip" or "abort".
  std::function<std::string(const std::string& name)> copy;
  intptr_t close_answer = 1;
  int enumerate_count = -1;  // value to put in iFolder at the first enumerate
  // Next cabinet: returns the answer; may rewrite psz3. Default: go on once
  // per distinct error, abort when the same cabinet fails again.
  std::function<intptr_t(archive::FdiNotification*)> next_cabinet;
};

struct Extraction {
  bool ok = false;
  archive::FdiErrorRecord error;
  std::vector<std::string> events;  // "info:<next>", "enum:<n>", "copy:<name>", ...
  std::vector<Member> members;
  std::vector<int> next_cabinet_errors;  // fdie of each next-cabinet notification
  int open_handles_after = 0;
};

Extraction RunCopy(MemoryFiles& files, const std::string& cabinet, const std::string& folder = "",
                   const Answers& answers = {});

// Loads a cabinet of the test data into the in-memory files under `name`.
void LoadCabinet(MemoryFiles& files, const std::string& name);

}  // namespace archive_test
