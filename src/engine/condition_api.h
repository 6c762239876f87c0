// CConditionAPI runs the actions of a condition that holds: cancelling the
// setup or showing a message. The wizard supplies what those mean.
#pragma once

#include <string>

#include "engine/engine_log.h"

namespace engine {

// What the wizard does for condition actions.
class ConditionActionHost {
 public:
  virtual ~ConditionActionHost() = default;
  // The same path as the user cancelling the setup.
  virtual void CancelSetup() = 0;
  // The modal one-button message dialog.
  virtual void ShowMessage(const std::string& text) = 0;
};

class CConditionAPI {
 public:
  explicit CConditionAPI(ConditionActionHost& host, Logger log = {})
      : host_(host), log_(std::move(log)) {}
  virtual ~CConditionAPI() = default;

  // "CancelInstall();" cancels; an action containing "ShowMessage" shows
  // the text after its first "(" less the last two characters (the ")" and
  // ";"); anything else is ignored.
  virtual void Execute(const std::string& action);

  // The text a ShowMessage action shows; false when it has no "(".
  static bool MessageText(const std::string& action, std::string* text);

 private:
  ConditionActionHost& host_;
  Logger log_;
};

}  // namespace engine
