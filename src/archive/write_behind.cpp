/*
 * Hands the steps of writing files from the caller's thread to one worker thread, started by the
 * constructor, which carries them out in the order they were handed over. One mutex and condition
 * variable guard the queue, the pending byte count, and the busy, stopping and failure flags. Each
 * change is announced with notify_all, so HandOver, Drain, Run and the destructor re-check their
 * own waits. After the first failure, Create, Write and Finish answer false, and the worker
 * carries out only Abandon steps.
 */
#include "archive/write_behind.h"

#include <utility>

namespace archive {

WriteBehind::WriteBehind(platform::Files& files, size_t maxPendingBytes)
    : files_(files), maxPendingBytes_(maxPendingBytes) {
  // Started in the body, so every member the thread reads is already initialised.
  thread_ = std::thread([this] { Run(); });
}

WriteBehind::~WriteBehind() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // Run ends only once the queue is empty, so join waits for every step already handed over.
    stopping_ = true;
  }
  changed_.notify_all();
  thread_.join();
  // Files the reader left open when it stopped: closed, not finished.
  for (auto& [id, open] : open_) std::fclose(open.file);
}

bool WriteBehind::HandOver(Step step) {
  const size_t bytes = step.data.size();
  std::unique_lock<std::mutex> lock(mutex_);
  // A block larger than the whole allowance still goes, alone.
  changed_.wait(lock, [&] {
    // With a 4 MiB allowance and 3 MiB pending, a 2 MiB block waits until at least 1 MiB has left
    // the queue; failed_ wakes every waiter.
    return failed_ || pendingBytes_ == 0 || pendingBytes_ + bytes <= maxPendingBytes_;
  });
  if (failed_) return false;
  pendingBytes_ += bytes;
  steps_.push_back(std::move(step));
  lock.unlock();
  changed_.notify_all();
  return true;
}

bool WriteBehind::Create(intptr_t id, const std::string& path) {
  return HandOver(Step{Kind::kCreate, id, path, {}, std::nullopt, 0});
}

bool WriteBehind::Write(intptr_t id, const void* data, uint32_t count) {
  const auto* bytes = static_cast<const unsigned char*>(data);
  return HandOver(Step{Kind::kWrite, id, {}, {bytes, bytes + count}, std::nullopt, 0});
}

bool WriteBehind::Finish(intptr_t id, std::optional<platform::FileTime> lastWrite,
                         uint32_t attributes) {
  return HandOver(Step{Kind::kFinish, id, {}, {}, lastWrite, attributes});
}

void WriteBehind::Abandon(intptr_t id) {
  // Handed over even after a failure: the file must still be closed.
  {
    std::lock_guard<std::mutex> lock(mutex_);
    steps_.push_back(Step{Kind::kAbandon, id, {}, {}, std::nullopt, 0});
  }
  changed_.notify_all();
}

bool WriteBehind::Drain() {
  std::unique_lock<std::mutex> lock(mutex_);
  // busy_ is checked as well, because the queue is already empty while the worker carries out the
  // last step.
  changed_.wait(lock, [&] { return steps_.empty() && !busy_; });
  return !failed_;
}

bool WriteBehind::Failed() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return failed_;
}

std::string WriteBehind::Problem() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return problem_;
}

int WriteBehind::FilesCreated() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return filesCreated_;
}

void WriteBehind::Fail(const std::string& problem) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (!failed_) problem_ = problem;
  failed_ = true;
}

void WriteBehind::Run() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    changed_.wait(lock, [&] { return stopping_ || !steps_.empty(); });
    if (steps_.empty()) return;  // stopping, with nothing left
    Step step = std::move(steps_.front());
    steps_.pop_front();
    // Counted off when the step is taken, so the allowance covers only queued data, not the step
    // being carried out.
    pendingBytes_ -= step.data.size();
    // After a failure only closing is done: nothing later is created.
    const bool skip = failed_ && step.kind != Kind::kAbandon;
    busy_ = true;
    // Carry runs without the lock: Fail and the created count take mutex_ themselves, and the
    // caller does not wait on file calls.
    lock.unlock();
    changed_.notify_all();
    if (!skip && !Carry(step)) {
      // The file that failed is closed; what it holds is not the entry.
      auto it = open_.find(step.id);
      if (it != open_.end()) {
        std::fclose(it->second.file);
        open_.erase(it);
      }
    }
    lock.lock();
    busy_ = false;
    changed_.notify_all();
  }
}

bool WriteBehind::Carry(Step& step) {
  if (step.kind == Kind::kCreate) {
    std::FILE* file = files_.CreateForWriting(step.path, true);
    if (file == nullptr) {
      Fail("cannot create " + step.path);
      return false;
    }
    open_[step.id] = OpenFile{file, step.path};
    std::lock_guard<std::mutex> lock(mutex_);
    ++filesCreated_;
    return true;
  }
  auto it = open_.find(step.id);
  // An Abandon for a file that is not open (its creation failed, or it was closed after a failed
  // write) has nothing left to do and counts as done.
  if (it == open_.end()) return step.kind == Kind::kAbandon;
  OpenFile& open = it->second;
  switch (step.kind) {
    case Kind::kWrite:
      if (std::fwrite(step.data.data(), 1, step.data.size(), open.file) == step.data.size())
        return true;
      Fail("cannot write " + open.path);
      return false;
    case Kind::kFinish: {
      // Copied before the erase, since it refers to the erased node; FinishWrittenFile is then
      // given the stream.
      const OpenFile finished = open;
      open_.erase(it);
      const platform::FileTime* stamp = step.lastWrite ? &*step.lastWrite : nullptr;
      if (files_.FinishWrittenFile(finished.file, finished.path, stamp, step.attributes))
        return true;
      Fail(finished.path + " was not written whole");
      return false;
    }
    case Kind::kAbandon:
      std::fclose(open.file);
      open_.erase(it);
      return true;
    case Kind::kCreate:
      break;
  }
  return false;
}

}  // namespace archive
