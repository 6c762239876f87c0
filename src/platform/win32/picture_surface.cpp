/*
 * Owns an off-screen bitmap selected into a memory DC, with one optional saved copy of a
 * rectangle. Render and Fill draw into the bitmap. Save snapshots an area and Restore blits it
 * back to the same place. CopyTo blits the whole bitmap at 0,0 into a window's DC. Every member
 * that touches the DC takes the surface's mutex.
 */
#include "platform/win32/picture_surface.h"

namespace platform::win32 {

std::unique_ptr<PictureSurface> PictureSurface::Create(int width, int height) {
  if (width <= 0 || height <= 0) return nullptr;
  HDC screen = GetDC(nullptr);
  HDC dc = CreateCompatibleDC(screen);
  // The bitmap is made compatible with the screen, not with the memory DC, because a fresh memory
  // DC holds only a monochrome bitmap.
  HBITMAP bitmap = dc ? CreateCompatibleBitmap(screen, width, height) : nullptr;
  ReleaseDC(nullptr, screen);
  if (!bitmap) {
    if (dc) DeleteDC(dc);
    return nullptr;
  }
  return std::unique_ptr<PictureSurface>(new PictureSurface(dc, bitmap, width, height));
}

PictureSurface::PictureSurface(HDC dc, HBITMAP bitmap, int width, int height)
    : dc_(dc), bitmap_(bitmap), width_(width), height_(height) {
  // The DC's original bitmap is kept so the destructor can put it back before deleting ours. A
  // bitmap still selected into a DC cannot be deleted.
  old_ = SelectObject(dc_, bitmap_);
}

PictureSurface::~PictureSurface() {
  SelectObject(dc_, old_);
  DeleteObject(bitmap_);
  if (saved_) DeleteObject(saved_);
  DeleteDC(dc_);
}

void PictureSurface::Render(const Picture& picture, const Rect& at) {
  std::lock_guard<std::mutex> lock(mutex_);
  picture.Render(dc_, at.left, at.top, at.Width(), at.Height());
}

void PictureSurface::Fill(const Rect& area, COLORREF colour) {
  std::lock_guard<std::mutex> lock(mutex_);
  RECT rc{area.left, area.top, area.right, area.bottom};
  HBRUSH brush = CreateSolidBrush(colour);
  FillRect(dc_, &rc, brush);
  DeleteObject(brush);
}

void PictureSurface::Save(const Rect& area) {
  std::lock_guard<std::mutex> lock(mutex_);
  // Each Save replaces the previous snapshot. An empty area leaves no snapshot at all, so a
  // following Restore does nothing.
  if (saved_) DeleteObject(saved_);
  saved_ = nullptr;
  if (area.Width() <= 0 || area.Height() <= 0) return;
  saved_ = CreateCompatibleBitmap(dc_, area.Width(), area.Height());
  if (!saved_) return;
  HDC copy = CreateCompatibleDC(dc_);
  HGDIOBJ old = SelectObject(copy, saved_);
  BitBlt(copy, 0, 0, area.Width(), area.Height(), dc_, area.left, area.top, SRCCOPY);
  SelectObject(copy, old);
  DeleteDC(copy);
  savedArea_ = area;
}

void PictureSurface::Restore() {
  std::lock_guard<std::mutex> lock(mutex_);
  // The snapshot is kept after restoring, so one Save can be restored any number of times.
  if (!saved_) return;
  HDC copy = CreateCompatibleDC(dc_);
  HGDIOBJ old = SelectObject(copy, saved_);
  BitBlt(dc_, savedArea_.left, savedArea_.top, savedArea_.Width(), savedArea_.Height(), copy, 0, 0,
         SRCCOPY);
  SelectObject(copy, old);
  DeleteDC(copy);
}

void PictureSurface::CopyTo(HDC dc) const {
  std::lock_guard<std::mutex> lock(mutex_);
  // The whole surface is copied 1:1 at the target's origin, without scaling.
  BitBlt(dc, 0, 0, width_, height_, dc_, 0, 0, SRCCOPY);
}

}  // namespace platform::win32
