// CPictureEx: a picture control that shows any picture the system picture
// loader decodes and plays a GIF with several images. The GIF is cut into
// single-image GIFs in memory, each decoded by the loader; the frames are
// drawn onto the window's off-screen surface with their delays and disposal
// methods, once, and the last one stays.
//
// The animation is paced by a timer of the user-interface thread, which
// keeps pumping while the setup works: drawing stays on the thread that owns
// the window, the sim plays it on virtual time, and stopping (or the control
// going away) is one timer killed, so no thread can outlive the window.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "pages/gif_frames.h"
#include "platform/platform.h"

namespace pages {

class CPictureEx : public platform::TimerOwner {
 public:
  static constexpr uint32_t kTimerFrame = 1;
  // The longest a frame is waited for, whatever its delay says.
  static constexpr int kMaxFrameMilliseconds = 10000;
  // Picture files larger than this are refused rather than read whole.
  static constexpr uint64_t kMaxFileBytes = 16u << 20;

  // Draws into `window`, a control this object does not own.
  CPictureEx(platform::Platform& platform, platform::WindowHandle window,
             std::function<void(const std::string&)> log = {});
  ~CPictureEx() override;
  CPictureEx(const CPictureEx&) = delete;
  CPictureEx& operator=(const CPictureEx&) = delete;

  bool Load(const std::string& path);
  bool LoadFromMemory(std::string data);
  platform::PictureSize Size() const { return size_; }
  // Shows the picture: the first frame of an animation and its timer, or
  // the still picture.
  void Draw();
  void Stop();
  void OnTimer(uint32_t id) override;

  int frameCount() const { return static_cast<int>(frames_.size()); }
  bool animating() const { return animating_; }
  // The frame on the surface, -1 before the first.
  int shownFrame() const { return shown_; }

 private:
  void Release();
  bool PrepareSurface();
  void ShowFrame(int index);
  void Note(const std::string& line) const;

  platform::Platform& platform_;
  platform::WindowHandle window_;
  std::function<void(const std::string&)> log_;
  std::string still_;  // the whole file when it is shown as one picture
  std::vector<GifFrame> frames_;
  platform::PictureSize size_;
  bool surfaceReady_ = false;
  bool animating_ = false;
  int shown_ = -1;
};

}  // namespace pages
