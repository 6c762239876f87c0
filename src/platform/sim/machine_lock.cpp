/*
 * Holds an exclusive flock on machine.lock inside a machine folder by keeping its descriptor open.
 * Closing that descriptor, in the destructor or on move-assignment, releases the lock. O_NOFOLLOW
 * refuses a symbolic link at that path.
 */
#include "platform/sim/machine_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace platform::sim {

MachineLock::~MachineLock() {
  if (fd_ >= 0) close(fd_);
}

MachineLock& MachineLock::operator=(MachineLock&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) close(fd_);
    fd_ = other.fd_;
    other.fd_ = -1;
  }
  return *this;
}

bool MachineLock::Take(const std::string& folder, std::string* error) {
  const std::string path = folder + "/machine.lock";
  const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
  if (fd < 0) {
    *error = path + ": cannot open: " + std::strerror(errno);
    return false;
  }
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const int why = errno;
    close(fd);
    *error = why == EWOULDBLOCK ? folder +
                                      ": the machine is in use by another run; try again when "
                                      "it has ended"
                                : path + ": cannot lock: " + std::strerror(why);
    return false;
  }
  // The old lock is released only after the new one is held, so a failed Take leaves any earlier
  // lock in place.
  if (fd_ >= 0) close(fd_);
  fd_ = fd;
  return true;
}

}  // namespace platform::sim
