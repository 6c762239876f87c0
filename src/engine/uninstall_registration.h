// The product's registration for removal: the records of the external
// uninstall program at the start of the run, and at its end the
// maintenance program, the update and support programs, the maintenance
// files and the values under the system's Uninstall key.
#pragma once

#include <string>

#include "engine/action_context.h"
#include "engine/registro.h"

namespace engine {

struct UninstallPaths {
  std::string uninstallFolder;  // "<WindowsFolder>\Installer\<ProductCode>\" expanded
  std::string runFolderName;    // the run's folder under the temp folder
};

constexpr char kUninstallKeyPrefix[] = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\";

void RegisterUninstallFirst(ActionContext& context, const UninstallPaths& paths);
void RegisterUninstall(ActionContext& context, CRegistro& registro, const UninstallPaths& paths);

}  // namespace engine
