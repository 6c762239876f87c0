// CMainFrame: the driver of the whole run. It prepares the run folders and
// the scripts when it is created, starts the setup sequence, and carries the
// run from stage to stage with its four timers.
#pragma once

#include <memory>
#include <string>

#include "app/event_log.h"
#include "app/features.h"
#include "app/setup_state.h"
#include "container/rijndael_file.h"
#include "engine/condition_api.h"
#include "engine/conditions.h"
#include "engine/folder_set.h"
#include "engine/macros.h"
#include "engine/script_variables.h"
#include "platform/platform.h"

namespace app {

class CMainFrame : public platform::TimerOwner, private engine::ConditionActionHost {
 public:
  explicit CMainFrame(platform::Platform& platform);
  ~CMainFrame() override;

  // WM_CREATE: run preparation and start. Returns 0, or -1 when the frame
  // could not go on.
  int OnCreate();
  void OnTimer(uint32_t id) override;

  // The start sequence; 0, or -1 after posting quit.
  int StartSetup();
  // Decrypts the scripts again after the password was accepted, then starts.
  int ResumeAfterPassword();
  [[noreturn]] void TerminateSelf();
  void LogEvent(const std::string& text) { log_.LogEvent(text); }

  // The frame's macro expansion: "[...]" for "<...>", <USERNAME> known.
  std::string ExpandMacros(std::string text) const { return expander_.ExpandMacros(text); }

  SetupState& state() { return state_; }
  const SetupState& state() const { return state_; }
  platform::Platform& platform() { return platform_; }
  engine::FolderSet& folders() { return folders_; }
  const engine::ConditionTable& conditions() const { return conditions_; }
  FeatureTable& features() { return features_; }
  engine::ScriptVariables& variables() { return variables_; }

  static constexpr uint32_t kTimerAfterStartPage = 1;
  static constexpr uint32_t kTimerMergeModules = 2;
  static constexpr uint32_t kTimerAfterSplash = 3;
  static constexpr uint32_t kTimerEnd = 4;

 private:
  // The container reader, created on first use and kept.
  container::CRijndaelFILE& Cipher();
  // Runs a container operation; a damaged script is shown with the
  // container's own text and ends the run.
  template <typename Operation>
  auto Guarded(Operation operation);
  void ShowNextPage();
  // Condition actions.
  void CancelSetup() override;
  void ShowMessage(const std::string& text) override;
  engine::Logger Logger() {
    return [this](const std::string& text) { LogEvent(text); };
  }

  platform::Platform& platform_;
  EventLog log_;
  SetupState state_;
  std::unique_ptr<container::CRijndaelFILE> cipher_;
  engine::FolderSet folders_;
  engine::ScriptVariables variables_;
  engine::MacroExpander expander_{engine::MacroVariant::kFrame, folders_, variables_};
  engine::ConditionTable conditions_;
  FeatureTable features_;
};

}  // namespace app
