// A package installed without page windows: the main frame's start-up steps
// that prepare the run (run folders, the decrypted scripts, the machine
// folders, the product settings, conditions, features and the payload
// unpacked into the run folder), then the installation run through a fresh
// CQNEngine. The same code runs on either platform, so a Windows run and a
// sim run of one package can be compared line by line.
#pragma once

#include <cstdio>
#include <string>

#include "platform/platform.h"

namespace testsupport {

// The media folder is the current directory of `platform`. Writes one line
// per event to `out`: "status TEXT", "range N", "error N MESSAGE", the
// folder values the run used as "folder NAME=VALUE", "uninstall-log PATH"
// and finally "result installed" or "result aborted". Returns 0 when the
// installation ran to its end, 1 otherwise. `uninstallLog`, when given,
// receives the Windows path of the uninstall log.
int RunHeadlessInstallation(platform::Platform& platform, std::FILE* out,
                            std::string* uninstallLog = nullptr);

}  // namespace testsupport
