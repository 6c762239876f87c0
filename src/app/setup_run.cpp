/*
 * For /? shows the switch list without creating the application. Otherwise it runs the application
 * only when InitInstance succeeds, and returns its exit status when it does not.
 */
#include "app/setup_run.h"

#include "app/command_line.h"
#include "app/quillon_setup_app.h"

namespace app {

int RunSetup(platform::Platform& platform, const SetupOptions& options) {
  if (options.help) return ShowSwitchesHelp(platform, options);
  CQuillonSetupApp application(platform, options);
  if (!application.InitInstance()) return application.ExitStatus();
  return application.Run();
}

}  // namespace app
