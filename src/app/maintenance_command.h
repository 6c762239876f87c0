// The maintenance program's command line: "/R", "/S" or "/M" and the
// product code. The switch may stand in double quotes, as the setup's own
// silent removal of a previous version writes it; so may the code.
#pragma once

#include <string>

namespace app {

enum class MaintenanceMode { kRemove, kSilentRemove, kModify };

struct MaintenanceCommand {
  MaintenanceMode mode = MaintenanceMode::kRemove;
  std::string productCode;
};

// False, with `error` set, when the line has no known switch or no code.
bool ParseMaintenanceCommand(const std::string& arguments, MaintenanceCommand* command,
                             std::string* error);

// The first word of a command line (in double quotes or up to a blank) and
// the rest after the blanks that follow it.
void SplitCommandLine(const std::string& line, std::string* program, std::string* arguments);

}  // namespace app
