#include "app/setup_run.h"

#include "app/quillon_setup_app.h"

namespace app {

int RunSetup(platform::Platform& platform) {
  CQuillonSetupApp application(platform);
  if (!application.InitInstance()) return 0;
  return application.Run();
}

}  // namespace app
