/*
 * Runs condition actions by matching the action text and calling the host either to cancel the
 * setup or to show a message.
 */
#include "engine/condition_api.h"

#include "engine/text_replace.h"

namespace engine {

bool CConditionAPI::MessageText(const std::string& action, std::string* text) {
  const size_t open = action.find('(');
  if (open == std::string::npos) return false;
  std::string rest = action.substr(open + 1);
  // Two characters go whatever they are: "ShowMessage(Hi)" shows "H".
  rest.resize(rest.size() >= 2 ? rest.size() - 2 : 0);
  *text = std::move(rest);
  return true;
}

void CConditionAPI::Execute(const std::string& action) {
  // Only this exact text cancels, while "ShowMessage" is matched anywhere in the action.
  if (action == "CancelInstall();") {
    host_.CancelSetup();
    return;
  }
  if (Contains(action, "ShowMessage")) {
    std::string text;
    if (MessageText(action, &text))
      host_.ShowMessage(text);
    else
      Log(log_, "condition action without \"(\" ignored: " + action);
  }
}

}  // namespace engine
