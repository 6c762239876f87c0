// CMainFrame: the driver of the whole run. It prepares the run folders and
// the scripts when it is created, starts the setup sequence, and carries the
// run from stage to stage with its four timers.
#pragma once

#include <memory>
#include <string>

#include "app/event_log.h"
#include "app/setup_state.h"
#include "container/rijndael_file.h"
#include "platform/platform.h"

namespace app {

class CMainFrame : public platform::TimerOwner {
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

  // The frame's macro expansion (until the shared expansion lands, the
  // folder and product macros the start-up itself needs).
  std::string ExpandMacros(std::string text) const;

  SetupState& state() { return state_; }
  const SetupState& state() const { return state_; }
  platform::Platform& platform() { return platform_; }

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

  platform::Platform& platform_;
  EventLog log_;
  SetupState state_;
  std::unique_ptr<container::CRijndaelFILE> cipher_;
};

}  // namespace app
