/*
 * Appends records until the table holds kMaxRecords of them; from the 31st on, each record is
 * logged and dropped and Add returns false.
 */
#include "engine/condition_record.h"

namespace engine {

bool ConditionTable::Add(ConditionRecord record, const Logger& log) {
  if (records_.size() >= kMaxRecords) {
    Log(log,
        "CONDITIONS: table full (" + std::to_string(kMaxRecords) + "), dropped " + record.name);
    return false;
  }
  records_.push_back(std::move(record));
  return true;
}

}  // namespace engine
