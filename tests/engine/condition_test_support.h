// Records what condition actions asked the wizard to do.
#pragma once

#include <string>
#include <vector>

#include "engine/condition_api.h"

namespace enginetest {

struct RecordingHost : engine::ConditionActionHost {
  void CancelSetup() override { calls.push_back("cancel"); }
  void ShowMessage(const std::string& text) override { calls.push_back("message:" + text); }
  std::vector<std::string> calls;
};

}  // namespace enginetest
