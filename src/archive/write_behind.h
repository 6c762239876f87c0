// The files an extraction writes into a folder of its own, created, filled
// and finished on a thread of their own. The reader decodes the next entry
// while the system is still making the last one; where each file costs
// several round trips to the system, that is most of the unpacking time.
//
// Steps run in the order they were handed over. The first one that fails
// stops the rest: nothing after it is created, and every later call answers
// false. The data waiting to be written is bounded, so memory does not grow
// with the payload; a caller that gets ahead waits.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/files.h"

namespace archive {

class WriteBehind {
 public:
  static constexpr size_t kDefaultPendingBytes = 4 * 1024 * 1024;

  explicit WriteBehind(platform::Files& files, size_t maxPendingBytes = kDefaultPendingBytes);
  // Waits for what was handed over, then ends the thread.
  ~WriteBehind();
  WriteBehind(const WriteBehind&) = delete;
  WriteBehind& operator=(const WriteBehind&) = delete;

  // `id` names the file in the calls that follow; as for
  // platform::Files::CreateForWriting in a folder of the caller's own.
  bool Create(intptr_t id, const std::string& path);
  bool Write(intptr_t id, const void* data, uint32_t count);
  // Closes the file and gives it its last-write time (none: left as it is)
  // and attributes.
  bool Finish(intptr_t id, std::optional<platform::FileTime> lastWrite, uint32_t attributes);
  // Closes a file that will not be finished (the reader gave up on it).
  void Abandon(intptr_t id);

  // Waits until every step handed over is done; false when one failed.
  bool Drain();
  bool Failed() const;
  // Which step failed and on which file; empty while none did.
  std::string Problem() const;
  // Files created so far (the failed one not among them).
  int FilesCreated() const;

 private:
  enum class Kind { kCreate, kWrite, kFinish, kAbandon };
  struct Step {
    Kind kind;
    intptr_t id;
    std::string path;
    std::vector<unsigned char> data;
    std::optional<platform::FileTime> lastWrite;
    uint32_t attributes = 0;
  };
  struct OpenFile {
    std::FILE* file = nullptr;
    std::string path;
  };

  bool HandOver(Step step);
  void Run();
  // Runs one step on the writer's thread; false when it failed.
  bool Carry(Step& step);
  void Fail(const std::string& problem);

  platform::Files& files_;
  const size_t maxPendingBytes_;
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<Step> steps_;
  size_t pendingBytes_ = 0;
  bool busy_ = false;  // a step is being carried out
  bool stopping_ = false;
  bool failed_ = false;
  std::string problem_;
  int filesCreated_ = 0;
  // Only the writer's thread touches the open files.
  std::map<intptr_t, OpenFile> open_;
  std::thread thread_;
};

}  // namespace archive
