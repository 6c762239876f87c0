// Programs: starting them, waiting for them, ending this one.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

namespace platform {

// ShowWindow codes the callers pass.
enum ShowMode : int { kShowHide = 0, kShowNormal = 1, kShowMinimized = 2, kShowMaximized = 3 };

class ProcessHandle {
 public:
  virtual ~ProcessHandle() = default;
};

class Process {
 public:
  virtual ~Process() = default;

  // CreateProcess with a whole command line; null when it cannot start.
  virtual std::unique_ptr<ProcessHandle> Start(const std::string& commandLine,
                                               const std::string& folder, ShowMode show) = 0;
  // Waits for the program to end while the user interface keeps pumping
  // its messages; returns the exit code.
  virtual uint32_t WaitPumping(ProcessHandle& handle) = 0;

  // Restarts the machine at once (a forced reboot); false when the system
  // refuses.
  virtual bool RestartSystem() = 0;

  // Ends this process at once with this exit status, with no clean-up.
  [[noreturn]] virtual void EndProcess(uint32_t exitStatus) = 0;
  // Ends this process at once, with no clean-up: a cancel, a refused disk
  // or a fatal error. The setup's run puts its own in front of the
  // backend's, which ends with the status of the run's outcome; without
  // one the status is that of a run that ended itself.
  [[noreturn]] virtual void TerminateSelf() {
    EndProcess(kExitEndedItself);
    std::abort();  // not reached
  }
  static constexpr uint32_t kExitEndedItself = 1;
  // Says why the run is about to end itself where the person who started
  // it will see it. The system's windowed process has no such place (the
  // event log has the line), so by default nothing more is said.
  virtual void SayWhyEnding(const std::string& /*reason*/) {}

  // Whether a library can be loaded (LoadLibrary succeeds).
  virtual bool CanLoadLibrary(const std::string& name) = 0;

  // Loads `library`, calls its export `function` with 0 and a writable
  // buffer of kLibraryBufferSize bytes that holds `buffer` (cut to fit),
  // unloads it and returns the function's result; `buffer` then holds what
  // the function left there. Nothing when the library or the function
  // cannot be found.
  virtual std::optional<int> CallLibrary(const std::string& /*library*/,
                                         const std::string& /*function*/, std::string& /*buffer*/) {
    return std::nullopt;
  }
  static constexpr size_t kLibraryBufferSize = 255;
};

}  // namespace platform
