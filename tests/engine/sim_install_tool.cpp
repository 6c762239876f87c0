// sim_install: the headless installation of a package on a sim machine, the
// counterpart of the Windows engine probe.
//   sim_install MACHINE_DIR MEDIA_DIR PROFILE [--machine-string KEY NAME TEXT]...
// The machine is created from PROFILE when the folder is new; each
// --machine-string writes a REG_SZ under HKEY_LOCAL_MACHINE first, so the
// machine starts out as the Windows one it is compared with.
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/sim/sim_machine.h"
#include "support/headless_install.h"

int main(int argc, char** argv) {
  if (argc < 4 || (argc - 4) % 4 != 0) {
    std::fprintf(stderr,
                 "usage: sim_install MACHINE_DIR MEDIA_DIR PROFILE "
                 "[--machine-string KEY NAME TEXT]...\n");
    return 2;
  }
  platform::sim::MachineOptions options;
  options.machineDir = argv[1];
  options.mediaDir = argv[2];
  options.profile = argv[3];
  std::string error;
  auto machine = platform::sim::SimMachine::Open(options, &error);
  if (!machine) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 2;
  }
  platform::Registry& registry = machine->platform().registry;
  for (int i = 4; i + 3 < argc; i += 4) {
    if (std::strcmp(argv[i], "--machine-string") != 0) {
      std::fprintf(stderr, "unknown option %s\n", argv[i]);
      return 2;
    }
    const auto root = platform::RegRoot::kLocalMachine;
    if (registry.CreateKey(root, argv[i + 1]) != platform::kRegOk ||
        registry.SetString(root, argv[i + 1], argv[i + 2], argv[i + 3]) != platform::kRegOk) {
      std::fprintf(stderr, "cannot write %s\\%s\n", argv[i + 1], argv[i + 2]);
      return 2;
    }
  }
  std::string log;
  const int status = testsupport::RunHeadlessInstallation(machine->platform(), stdout, &log);
  // Where the log lies on the host, for the comparison with a Windows run.
  std::printf("uninstall-log-host %s\n", machine->platform().files.NativePath(log).c_str());
  return status;
}
