// The Uninstall key's values that the system's list of installed programs
// and package managers read besides the product's own: the silent removal
// command, where the product lies, how large it is and when it was
// installed.
#pragma once

#include <cstdint>
#include <string>

#include "engine/action_context.h"
#include "engine/registro.h"

namespace engine {

// The size of the files under `folder` in KB, rounded up; at most
// `kMaxListedEntries` files and folders are counted (a larger tree is
// listed with what was counted, and logged).
constexpr size_t kMaxListedEntries = 200000;
uint32_t FolderSizeKb(ActionContext& context, const std::string& folder);

// "QuietUninstallString", "InstallLocation", "EstimatedSize" (REG_DWORD,
// KB) and "InstallDate" (yyyymmdd) under the product's key.
void WriteListingValues(ActionContext& context, CRegistro& registro, const std::string& key,
                        const std::string& productCode);

}  // namespace engine
