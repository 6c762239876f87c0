// CBillboard: the slide show of BILLBOARDSQN, a borderless popup that shows
// each picture for its own seconds at its own screen position and closes
// after the last. It lives on a user-interface thread of its own
// (CBillBoardTH): the Platform it is given carries that thread's Ui, so its
// timer fires there however busy the wizard's thread is, and its end quits
// that thread's loop.
#pragma once

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace pages {

struct BillboardSettings {
  std::string scriptFile;        // setup.inf in the run folder
  std::string runFolder;         // trailing backslash
  std::string currentDirectory;  // the setup folder, trailing backslash
};

class CBillboard : public platform::TimerOwner {
 public:
  static constexpr uint32_t kTimerNext = 1;
  // The lists hold this many pictures; more are cut with a log line.
  static constexpr int kMaxPictures = 20;
  // The longest a picture may stay (one hour): keeps the timer in range.
  static constexpr int kMaxSeconds = 3600;

  CBillboard(platform::Platform& platform, BillboardSettings settings,
             std::function<void(const std::string&)> log);
  ~CBillboard() override;
  CBillboard(const CBillboard&) = delete;
  CBillboard& operator=(const CBillboard&) = delete;

  // Reads the section, shows the first picture and starts its timer.
  void Start();
  void OnTimer(uint32_t id) override;
  // Destroys the window and drops the timer, on the thread, as it ends;
  // what the show showed stays readable.
  void Close();

  // Read from any thread while the show runs.
  platform::WindowHandle hwnd() const { return hwnd_; }
  int count() const { return count_; }
  int current() const { return current_; }
  bool ended() const { return ended_; }
  // The file the picture on screen came from; empty before the first.
  std::string shownPicture() const {
    std::lock_guard<std::mutex> lock(shownMutex_);
    return shownPicture_;
  }

 private:
  struct Entry {
    std::string picture, seconds, x, y;
  };
  void ShowPicture(int index);
  // The run folder, then DiskImage1 and DiskImage2 of the setup folder.
  std::string Locate(const std::string& picture) const;
  void StartTimerFor(int index);
  void End();

  platform::Platform& platform_;
  BillboardSettings settings_;
  std::function<void(const std::string&)> log_;
  std::atomic<platform::WindowHandle> hwnd_ = platform::kNoWindow;
  std::vector<Entry> entries_;
  std::atomic<int> count_ = 0;
  std::atomic<int> current_ = 0;
  std::atomic<bool> ended_ = false;
  bool closed_ = false;
  mutable std::mutex shownMutex_;
  std::string shownPicture_;
};

}  // namespace pages
