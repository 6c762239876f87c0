/*
 * Decides whether named conditions hold and runs their actions. ConditionHolds finds a record by
 * name and passes its index to EvaluateCondition. That method expands both operands through the
 * MacroExpander and compares them with CompareOperands. When a CConditionAPI was given, it then
 * executes the record's actions. EvaluatePageConditions runs the same evaluation for each record
 * whose page matches.
 */
#include "engine/conditions.h"

#include "engine/script_number.h"

namespace engine {

bool CompareOperands(const std::string& left, const std::string& op, const std::string& right) {
  if (op == "==") return left == right;
  if (op == "!=") return left != right;
  // Only the ordering operators reach the numeric parse, so equality stays textual: "1.0" == "1"
  // is false.
  const double a = ScriptFloat(left);
  const double b = ScriptFloat(right);
  if (op == ">") return a > b;
  if (op == "<") return a < b;
  if (op == ">=") return a >= b;
  if (op == "=<") return a <= b;
  return false;
}

bool ConditionEvaluator::ConditionHolds(const std::string& name) const {
  if (name.empty() || name == "No Condition") return true;
  const auto& records = table_.records();
  int found = -1;
  // The scan does not stop at a match: with two records named "X" at indices 3 and 7, index 7 is
  // evaluated.
  for (size_t i = 0; i < records.size(); ++i)
    if (records[i].name == name) found = static_cast<int>(i);
  if (found < 0) return true;
  return EvaluateCondition(found) == kConditionHolds;
}

int ConditionEvaluator::EvaluateCondition(int index) const {
  const auto& records = table_.records();
  if (index < 0 || static_cast<size_t>(index) >= records.size()) return kConditionFails;
  const ConditionRecord& r = records[index];
  const std::string left = expander_.ExpandMacros(r.left);
  const std::string right = expander_.ExpandMacros(r.right);
  if (!CompareOperands(left, r.op, right)) return kConditionFails;
  if (actions_ != nullptr) {
    // A copy: an action may end up changing the table it came from.
    const std::vector<std::string> actions = r.actions;
    for (const std::string& action : actions) actions_->Execute(action);
  }
  return kConditionHolds;
}

void ConditionEvaluator::EvaluatePageConditions(const std::string& pageFile) const {
  for (size_t i = 0; i < table_.records().size(); ++i) {
    const std::string& page = table_.records()[i].page;
    // An empty page field never matches, even when pageFile is empty too.
    if (!page.empty() && page == pageFile) EvaluateCondition(static_cast<int>(i));
  }
}

}  // namespace engine
