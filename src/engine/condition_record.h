// One named condition of the CONDITIONS section and the table that holds at
// most 30 of them.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "engine/engine_log.h"

namespace engine {

struct ConditionRecord {
  std::string name;                  // "A": what other entries refer to
  std::string left;                  // "B": expanded when evaluated
  std::string op;                    // "C": "==", "!=", ">", "<", ">=" or "=<"
  std::string right;                 // "D": expanded when evaluated
  std::string page;                  // "E": layout file of the page that evaluates it
  std::vector<std::string> actions;  // run in order when it holds
};

class ConditionTable {
 public:
  static constexpr size_t kMaxRecords = 30;

  // False, with a log line, once the table is full: the record is dropped.
  bool Add(ConditionRecord record, const Logger& log = {});

  const std::vector<ConditionRecord>& records() const { return records_; }
  size_t size() const { return records_.size(); }
  bool empty() const { return records_.empty(); }

 private:
  std::vector<ConditionRecord> records_;
};

}  // namespace engine
