/*
 * Declares the Windows process service: starting programs with a show mode, waiting on them while
 * window messages keep flowing, restarting the machine, ending this process, and probing or
 * calling library functions by name.
 */
#pragma once

#include "platform/process.h"

namespace platform::win32 {

class Win32Process : public Process {
 public:
  std::unique_ptr<ProcessHandle> Start(const std::string& commandLine, const std::string& folder,
                                       ShowMode show) override;
  uint32_t WaitPumping(ProcessHandle& handle) override;
  bool RestartSystem() override;
  [[noreturn]] void EndProcess(uint32_t exitStatus) override;
  bool CanLoadLibrary(const std::string& name) override;
  std::optional<int> CallLibrary(const std::string& library, const std::string& function,
                                 std::string& buffer) override;
};

}  // namespace platform::win32
