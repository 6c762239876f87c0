// CQuillonSetupApp: the process-wide preparation before the frame exists.
#pragma once

#include <memory>

#include "app/main_frame.h"
#include "platform/platform.h"

namespace app {

class CQuillonSetupApp {
 public:
  explicit CQuillonSetupApp(platform::Platform& platform) : platform_(platform) {}

  // Sockets, the rich-edit library, the sibling asked to close, then the
  // frame. False ends the process.
  bool InitInstance();
  // The message loop until the run ends; returns the exit code.
  int Run();

  CMainFrame* frame() { return frame_.get(); }

 private:
  platform::Platform& platform_;
  std::unique_ptr<CMainFrame> frame_;
};

}  // namespace app
