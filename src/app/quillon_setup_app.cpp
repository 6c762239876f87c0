#include "app/quillon_setup_app.h"

namespace app {

bool CQuillonSetupApp::InitInstance() {
  // These come before the frame and its message path: a silent run must not
  // stop at them waiting for a person.
  const bool person = !options_.silent;
  if (!platform_.system.StartSockets()) {
    if (person)
      platform_.ui.ShowMessageBox("Windows sockets initialization failed.", "", platform::kMbOk);
    return false;
  }
  if (!platform_.process.CanLoadLibrary("RICHED32.DLL") && person)
    platform_.ui.ShowMessageBox("Can't load RICHTEXT library.", "",
                                platform::kMbOk | platform::kMbIconExclamation);
  platform_.ui.AskWindowToClose("ParleyClass");
  frame_ = std::make_unique<CMainFrame>(platform_);
  frame_->context().options = options_;
  SetupState& s = frame_->context().state;
  s.previewMode = kClear;
  s.skipToEnd = -1;
  s.mergeModulesPending = kClear;
  // The frame is created hidden; its creation handler runs the start.
  return frame_->OnCreate() == 0;
}

int CQuillonSetupApp::Run() {
  platform_.ui.RunMessageLoop();
  return ExitStatus();
}

int CQuillonSetupApp::ExitStatus() {
  // Without a frame the sockets did not start: nothing could be installed.
  if (!frame_) return kExitFailed;
  return frame_->context().FinishLog();
}

}  // namespace app
