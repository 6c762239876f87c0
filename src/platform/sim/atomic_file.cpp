/*
 * Saves host files by writing a sibling temporary, syncing it and renaming it over the target, and
 * reads host files whole. Before each step, `step_ok` asks the fault hook and fakes EIO when it
 * refuses. Every failure goes through `fail`, which closes the descriptor, removes the temporary
 * and reports errno's text.
 */
#include "platform/sim/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

namespace platform::sim {

bool WriteFileAtomically(const std::string& path, std::string_view text, std::string* error,
                         const SaveFaultHook& fault) {
  const std::string tmp = path + ".tmp";
  int fd = -1;
  auto step_ok = [&](SaveStep step, size_t written) {
    if (!fault || fault(step, written)) return true;
    errno = EIO;
    return false;
  };
  auto fail = [&](const std::string& what) {
    // errno is saved first because close and unlink may change it.
    int err = errno;
    if (fd >= 0) close(fd);
    unlink(tmp.c_str());
    if (error) *error = what + ": " + std::strerror(err);
    return false;
  };

  if (!step_ok(SaveStep::kCreateTemp, 0)) return fail("cannot create " + tmp);
  fd = open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) return fail("cannot create " + tmp);
  // The new file takes the permissions of the one it replaces.
  struct stat st;
  // Applies only when the target already exists; a new file gets 0666 less the umask.
  if (stat(path.c_str(), &st) == 0) fchmod(fd, st.st_mode & 07777);

  constexpr size_t kChunk = 4096;
  size_t written = 0;
  while (written < text.size()) {
    if (!step_ok(SaveStep::kWrite, written)) return fail("cannot write " + tmp);
    ssize_t n = write(fd, text.data() + written, std::min(kChunk, text.size() - written));
    // An interrupted write is retried, and the hook is asked again at the same offset.
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return fail("cannot write " + tmp);
    written += static_cast<size_t>(n);
  }
  if (!step_ok(SaveStep::kSyncTemp, written) || fsync(fd) != 0) return fail("cannot sync " + tmp);
  int closed = close(fd);
  // Cleared before the close result is checked, so `fail` does not close the descriptor twice.
  fd = -1;
  if (closed != 0) return fail("cannot close " + tmp);
  if (!step_ok(SaveStep::kRename, written) || rename(tmp.c_str(), path.c_str()) != 0)
    return fail("cannot rename " + tmp + " to " + path);

  size_t slash = path.find_last_of('/');
  // The parent folder: "a.ini" gives ".", "/a.ini" gives "/", and "x/a.ini" gives "x".
  std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
  int dir = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    fsync(dir);
    close(dir);
  }
  return true;
}

bool ReadWholeFile(const std::string& path, std::string* content) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream buffer;
  buffer << in.rdbuf();
  // An empty file reads as empty content and returns true.
  if (in.bad()) return false;
  *content = buffer.str();
  return true;
}

}  // namespace platform::sim
