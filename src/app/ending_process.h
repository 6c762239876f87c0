// The process service of a setup run: an early end (a cancel, a refused
// disk, a fatal error) first settles the run's outcome and closes its log,
// then ends the process with the outcome's exit status.
#pragma once

#include <cstdlib>
#include <functional>

#include "platform/process.h"

namespace app {

class EndingProcess : public platform::Process {
 public:
  // `settle` records why the run ends if nothing has yet, writes the log's
  // last line and returns the exit status.
  EndingProcess(platform::Process& inner, std::function<uint32_t()> settle)
      : process_(inner), settle_(std::move(settle)) {}

  std::unique_ptr<platform::ProcessHandle> Start(const std::string& commandLine,
                                                 const std::string& folder,
                                                 platform::ShowMode show) override {
    return process_.Start(commandLine, folder, show);
  }
  uint32_t WaitPumping(platform::ProcessHandle& handle) override {
    return process_.WaitPumping(handle);
  }
  bool RestartSystem() override { return process_.RestartSystem(); }
  [[noreturn]] void EndProcess(uint32_t exitStatus) override {
    process_.EndProcess(exitStatus);
    std::abort();  // not reached
  }
  [[noreturn]] void TerminateSelf() override {
    process_.EndProcess(settle_());
    std::abort();  // not reached
  }
  void SayWhyEnding(const std::string& reason) override { process_.SayWhyEnding(reason); }
  bool CanLoadLibrary(const std::string& name) override { return process_.CanLoadLibrary(name); }
  std::optional<int> CallLibrary(const std::string& library, const std::string& function,
                                 std::string& buffer) override {
    return process_.CallLibrary(library, function, buffer);
  }

 private:
  platform::Process& process_;
  std::function<uint32_t()> settle_;
};

}  // namespace app
