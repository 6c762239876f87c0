// The script's own variables as macro expansion sees them: a name matched
// literally and the value found on the machine. At most 50; the resolver
// fills the table and the engine takes a copy.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "engine/engine_log.h"

namespace engine {

struct ScriptVariable {
  std::string name;    // VARIABLES "A": replaced wherever it occurs
  std::string second;  // VARIABLES "C": kept with the variable
  std::string value;
};

class ScriptVariables {
 public:
  static constexpr size_t kMaxVariables = 50;

  // False, with a log line, once the table is full: the variable is dropped.
  bool Add(ScriptVariable variable, const Logger& log = {});

  const std::vector<ScriptVariable>& entries() const { return entries_; }
  size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }
  void Clear() { entries_.clear(); }

 private:
  std::vector<ScriptVariable> entries_;
};

}  // namespace engine
