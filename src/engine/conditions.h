// Evaluates the named conditions: a comparison of two expanded operands,
// and on the wizard's side the actions of a condition that holds.
#pragma once

#include <string>

#include "engine/condition_api.h"
#include "engine/condition_record.h"
#include "engine/macros.h"

namespace engine {

constexpr int kConditionHolds = 255;
constexpr int kConditionFails = -1;

// "==" and "!=" compare the texts; ">", "<", ">=" and "=<" compare the
// numbers at their start (so "5.1.2600" is 5.1). There is no "<=": any
// other operator never holds.
bool CompareOperands(const std::string& left, const std::string& op, const std::string& right);

class ConditionEvaluator {
 public:
  // With `actions` (the wizard) the actions of a condition that holds run;
  // without (the install engine) they never do. The table and expander are
  // read at every call.
  ConditionEvaluator(const ConditionTable& table, const MacroExpander& expander,
                     CConditionAPI* actions = nullptr)
      : table_(table), expander_(expander), actions_(actions) {}

  // "No Condition", an empty name, an empty table and an unknown name hold.
  // Of records named alike the last one counts.
  bool ConditionHolds(const std::string& name) const;

  // kConditionHolds or kConditionFails; an index outside the table fails.
  int EvaluateCondition(int index) const;

  // Every record bound to this page's layout file, in order, actions
  // included.
  void EvaluatePageConditions(const std::string& pageFile) const;

 private:
  const ConditionTable& table_;
  const MacroExpander& expander_;
  CConditionAPI* actions_;
};

}  // namespace engine
