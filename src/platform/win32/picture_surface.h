// The off-screen surface an animated picture is drawn on: a bitmap of the
// picture's size that frames are rendered into, areas filled or saved and
// put back, and that the window copies 1:1 when it paints. The animation
// thread draws while the window's thread paints: every use is under the
// surface's lock.
#pragma once

#include <windows.h>

#include <memory>
#include <mutex>

#include "platform/widgets.h"
#include "platform/win32/picture_file.h"

namespace platform::win32 {

class PictureSurface {
 public:
  // Null when the bitmap cannot be made.
  static std::unique_ptr<PictureSurface> Create(int width, int height);
  ~PictureSurface();
  PictureSurface(const PictureSurface&) = delete;
  PictureSurface& operator=(const PictureSurface&) = delete;

  void Render(const Picture& picture, const Rect& at);
  void Fill(const Rect& area, COLORREF colour);
  void Save(const Rect& area);
  void Restore();
  void CopyTo(HDC dc) const;

 private:
  PictureSurface(HDC dc, HBITMAP bitmap, int width, int height);

  mutable std::mutex mutex_;
  HDC dc_ = nullptr;
  HBITMAP bitmap_ = nullptr;
  HGDIOBJ old_ = nullptr;
  int width_ = 0, height_ = 0;
  HBITMAP saved_ = nullptr;
  Rect savedArea_;
};

}  // namespace platform::win32
