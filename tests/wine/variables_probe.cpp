// variables_probe SCRIPT: resolves the VARIABLES section of a plain script
// through the win32 backend and prints one "NAME=VALUE" line per variable,
// then the system's user-interface language as the language step finds it.
#include <cstdio>

#include "app/run_context.h"
#include "app/variable_resolver.h"
#include "platform/win32/win32_platform.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: variables_probe SCRIPT\n");
    return 2;
  }
  platform::win32::Win32Platform machine;
  app::RunContext run(machine.platform());
  run.state.scriptFile = argv[1];
  app::ResolveVariables(run);
  for (const engine::ScriptVariable& v : run.variables.entries())
    std::printf("%s=%s\n", v.name.c_str(), v.value.c_str());
  std::printf("ui_language=0x%04X\n", machine.platform().system.SystemDefaultUILanguage());
  return 0;
}
