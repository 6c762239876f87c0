#pragma once

#include <functional>
#include <mutex>
#include <optional>
#include <string>

#include "platform/process.h"
#include "platform/sim/sim_system.h"

namespace platform::sim {

// Programs are not run: each start and wait is recorded in launched.log so
// tests can check what would have run, and waits return 0.
class SimProcess : public Process {
 public:
  SimProcess(std::string launchLogPath, const SimSystem& system)
      : logPath_(std::move(launchLogPath)), system_(system) {}

  std::unique_ptr<ProcessHandle> Start(const std::string& commandLine, const std::string& folder,
                                       ShowMode show) override;
  uint32_t WaitPumping(ProcessHandle& handle) override;
  // Recorded as "restart" in launched.log; the machine does not go down.
  bool RestartSystem() override;
  [[noreturn]] void EndProcess(uint32_t exitStatus) override;
  // On standard error, as the sim's own messages are.
  void SayWhyEnding(const std::string& reason) override;
  bool CanLoadLibrary(const std::string& name) override;
  // A library is not loaded: the call is recorded in launched.log with the
  // function and the buffer passed, and the library model answers.
  std::optional<int> CallLibrary(const std::string& library, const std::string& function,
                                 std::string& buffer) override;
  // What a library's function returns; nothing when it has no such export.
  using LibraryModel =
      std::function<std::optional<int>(const std::string& library, const std::string& function)>;
  void SetLibraryModel(LibraryModel model) { libraryModel_ = std::move(model); }
  // Tests end the run by other means (an exception) instead of the process.
  void SetTerminateHook(std::function<void()> hook) { terminateHook_ = std::move(hook); }
  // A machine whose user may not shut it down refuses the restart.
  void SetRestartRefused(bool refused) { restartRefused_ = refused; }
  // Records a document, folder or program opened through the shell.
  void RecordShellExecute(const std::string& verb, const std::string& file,
                          const std::string& parameters, const std::string& folder, int show);
  // Records any other outside effect as one launched.log line.
  void RecordEvent(const std::string& fields);
  // Records that a window of another program was asked to close.
  void RecordCloseRequest(const std::string& className);

  // Splits a command line into the program and its arguments the way
  // CreateProcess finds the program: a quoted first token, or up to a blank.
  static void SplitCommandLine(const std::string& commandLine, std::string* program,
                               std::string* arguments);

 private:
  void Record(const std::string& fields);

  std::string logPath_;
  const SimSystem& system_;
  std::mutex mutex_;
  int started_ = 0;
  std::function<void()> terminateHook_;
  bool restartRefused_ = false;
  LibraryModel libraryModel_;
};

}  // namespace platform::sim
