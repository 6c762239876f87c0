// CQuillonSetupApp: the process-wide preparation before the frame exists.
#pragma once

#include <memory>
#include <utility>

#include "app/main_frame.h"
#include "app/setup_options.h"
#include "platform/platform.h"

namespace app {

class CQuillonSetupApp {
 public:
  // `options`: what the command line asked for; none for the plain run.
  explicit CQuillonSetupApp(platform::Platform& platform, SetupOptions options = {})
      : platform_(platform), options_(std::move(options)) {}

  // Sockets, the rich-edit library, the sibling asked to close, then the
  // frame. False ends the process, with ExitStatus().
  bool InitInstance();
  // The message loop until the run ends; returns the exit status.
  int Run();
  // The run's exit status, with the log's last line written.
  int ExitStatus();

  CMainFrame* frame() { return frame_.get(); }

 private:
  platform::Platform& platform_;
  SetupOptions options_;
  std::unique_ptr<CMainFrame> frame_;
};

}  // namespace app
