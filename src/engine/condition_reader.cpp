/*
 * Turns the CONDITIONS section of a setup script into a ConditionTable. The record count comes
 * from TOTAL through ScriptInt. For each index i, the keys A<i> to E<i> fill the record's fields
 * and F<i> gives its action count. Each action is read under ConditionActionKey(i, j), and every
 * record then goes through ConditionTable::Add.
 */
#include "engine/condition_reader.h"

#include "engine/script_number.h"

namespace engine {

namespace {
const char kSection[] = "CONDITIONS";
}

std::string ConditionActionKey(int condition, int action) {
  return std::to_string(condition) + std::to_string(action);
}

ConditionTable ReadConditions(platform::Profile& profile, const std::string& scriptFile,
                              const Logger& log) {
  ConditionTable table;
  const int total = ScriptInt(profile.Read(scriptFile, kSection, "TOTAL", 100));
  if (total <= 0) return table;
  int count = total;
  // The cap is applied here as well as in Add, so a TOTAL of 50 reads indices 0 to 29 only and
  // logs one line instead of twenty dropped records.
  if (static_cast<size_t>(count) > ConditionTable::kMaxRecords) {
    Log(log, "CONDITIONS: TOTAL " + std::to_string(total) + ", only the first " +
                 std::to_string(ConditionTable::kMaxRecords) + " read");
    count = static_cast<int>(ConditionTable::kMaxRecords);
  }
  for (int i = 0; i < count; ++i) {
    const std::string n = std::to_string(i);
    ConditionRecord r;
    r.name = profile.Read(scriptFile, kSection, "A" + n);
    r.left = profile.Read(scriptFile, kSection, "B" + n);
    r.op = profile.Read(scriptFile, kSection, "C" + n);
    r.right = profile.Read(scriptFile, kSection, "D" + n);
    r.page = profile.Read(scriptFile, kSection, "E" + n);
    int actions = ScriptInt(profile.Read(scriptFile, kSection, "F" + n));
    // A zero or negative count leaves the action list empty, because the loop below then runs no
    // times.
    if (actions > kMaxConditionActions) {
      Log(log, "CONDITIONS: " + r.name + " has " + std::to_string(actions) +
                   " actions, only the first " + std::to_string(kMaxConditionActions) + " read");
      actions = kMaxConditionActions;
    }
    for (int j = 0; j < actions; ++j)
      r.actions.push_back(profile.Read(scriptFile, kSection, ConditionActionKey(i, j)));
    table.Add(std::move(r), log);
  }
  return table;
}

}  // namespace engine
