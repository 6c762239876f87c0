// Holds a machine folder for one run: two runs on one folder would each
// rewrite registry.reg whole and lose the other's changes. The lock is the
// kernel's, so a run that is killed gives it up at once.
#pragma once

#include <string>

namespace platform::sim {

class MachineLock {
 public:
  MachineLock() = default;
  ~MachineLock();
  MachineLock(const MachineLock&) = delete;
  MachineLock& operator=(const MachineLock&) = delete;
  MachineLock(MachineLock&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
  MachineLock& operator=(MachineLock&& other) noexcept;

  // Takes the lock of `folder` without waiting; false with `error` saying
  // why (another run holds it, or the lock file cannot be made).
  bool Take(const std::string& folder, std::string* error);

 private:
  int fd_ = -1;
};

}  // namespace platform::sim
