// CSplash: the start-up splash picture and sound. It closes itself once
// its minimum time has passed and the driver has released it, and tells the
// driver through the splash-done flag.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "pages/picture_ex.h"
#include "platform/platform.h"

namespace pages {

struct SplashSettings {
  std::string setupFolder;  // with a trailing backslash
  std::string scriptFile;   // setup.inf, for its SPLASH section
  bool diskImageMedia = false;
};

class CSplash : public platform::TimerOwner {
 public:
  static constexpr uint32_t kTimerPoll = 1;
  static constexpr uint32_t kTimerSound = 2;
  static constexpr uint32_t kTimerMinimum = 3;
  static constexpr uint32_t kTimerForce = 4;
  // The picture holder the animated picture draws into.
  static constexpr int kPictureId = 1003;

  CSplash(platform::Platform& platform, SplashSettings settings, int32_t& splashDone,
          int32_t& splashRelease);
  ~CSplash() override;
  CSplash(const CSplash&) = delete;
  CSplash& operator=(const CSplash&) = delete;

  // Reads SPLASH, starts the timers and shows the picture when it exists.
  void Setup();
  void OnTimer(uint32_t id) override;

  platform::WindowHandle hwnd() const { return hwnd_; }
  const std::string& picturePath() const { return picture_; }
  const std::string& soundPath() const { return sound_; }
  bool soundLoops() const { return loop_; }
  bool shown() const { return shown_; }
  bool closed() const { return closed_; }
  const std::string& keptValue() const { return a4_; }
  platform::WindowHandle pictureWindow() const { return pictureWindow_; }
  const CPictureEx& picture() const { return *pictureEx_; }

 private:
  void Close();

  platform::Platform& platform_;
  SplashSettings settings_;
  int32_t& done_;
  int32_t& release_;
  platform::WindowHandle hwnd_ = platform::kNoWindow;
  platform::WindowHandle pictureWindow_ = platform::kNoWindow;
  std::unique_ptr<CPictureEx> pictureEx_;
  std::string picture_, sound_, a4_;
  bool loop_ = true;
  bool shown_ = false;
  bool closed_ = false;
};

// CWait: the "please wait" box the driver shows while it reads system
// information. No behaviour of its own.
class CWait {
 public:
  static constexpr const char* kText = "Please Wait, Retrieving System Information...";
  explicit CWait(platform::Platform& platform) : platform_(platform) {}
  ~CWait() { Close(); }
  CWait(const CWait&) = delete;
  CWait& operator=(const CWait&) = delete;

  void Create();
  void Close();
  platform::WindowHandle hwnd() const { return hwnd_; }

 private:
  platform::Platform& platform_;
  platform::WindowHandle hwnd_ = platform::kNoWindow;
};

}  // namespace pages
