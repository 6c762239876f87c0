// CPictureEx: a picture control that shows any picture the system picture
// loader decodes and plays a GIF with several images. The GIF is cut into
// single-image GIFs in memory, each decoded by the loader; the frames are
// drawn onto the window's off-screen surface with their delays and disposal
// methods, once, and the last one stays.
//
// The frames are drawn by a paced worker thread, so the animation goes on
// while the user-interface thread is busy; that thread only paints the
// surface. Stop wakes the worker from its wait and waits for it, and every
// path that lets the picture or the window go stops it first, so no thread
// outlives the control or draws into a window that has gone. On the sim
// the worker runs on virtual time.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "pages/gif_frames.h"
#include "platform/platform.h"

namespace pages {

class CPictureEx {
 public:
  // The longest a frame is waited for, whatever its delay says.
  static constexpr int kMaxFrameMilliseconds = 10000;
  // Picture files larger than this are refused rather than read whole.
  static constexpr uint64_t kMaxFileBytes = 16u << 20;

  // Draws into `window`, a control this object does not own.
  CPictureEx(platform::Platform& platform, platform::WindowHandle window,
             std::function<void(const std::string&)> log = {});
  ~CPictureEx();
  CPictureEx(const CPictureEx&) = delete;
  CPictureEx& operator=(const CPictureEx&) = delete;

  bool Load(const std::string& path);
  bool LoadFromMemory(std::string data);
  platform::PictureSize Size() const { return size_; }
  // Shows the picture: starts the animation thread, which draws the first
  // frame at once, or draws the still picture.
  void Draw();
  // Ends the animation thread, if one runs, and waits for it.
  void Stop();

  int frameCount() const { return static_cast<int>(frames_.size()); }
  bool animating() const { return animating_; }
  // The frame on the surface, -1 before the first.
  int shownFrame() const { return shown_; }

 private:
  void Release();
  bool PrepareSurface();
  // One step of the animation thread: the last frame's disposal, the next
  // frame, and how long it stays; nothing once the frames are played.
  std::optional<uint32_t> NextFrame();
  void Note(const std::string& line) const;

  platform::Platform& platform_;
  platform::WindowHandle window_;
  std::function<void(const std::string&)> log_;
  std::string still_;  // the whole file when it is shown as one picture
  std::vector<GifFrame> frames_;
  platform::PictureSize size_;
  bool surfaceReady_ = false;
  // Written by the animation thread, read anywhere.
  std::atomic<bool> animating_ = false;
  std::atomic<int> shown_ = -1;
  std::unique_ptr<platform::PacedWorker> animation_;
};

}  // namespace pages
