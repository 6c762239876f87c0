/*
 * Setters of CMyStatic: picture and icon state is kept on the object, the window gets it only once
 * created, and each change asks for a repaint.
 */
#include "pages/my_static.h"

#include "pages/colour_text.h"

namespace pages {

void CMyStatic::Reset() {
  CControlWindow::Reset();
  *this = CMyStatic();
}

bool CMyStatic::LoadPicture(const std::string& path) {
  if (!created()) return false;
  platform::PictureSize size;
  pictureMode_ = widgets_->SetPicture(hwnd_, path, &size);
  // A failed load clears the size, so a size from an earlier picture does not outlive it.
  pictureSize_ = pictureMode_ ? size : platform::PictureSize{};
  Invalidate();
  return pictureMode_;
}

void CMyStatic::SetIcon(int index) {
  if (index < platform::kIconExclamation || index > platform::kIconFolder) return;
  iconMode_ = 255;
  icon_ = index;
  if (created()) widgets_->SetIcon(hwnd_, index);
  Invalidate();
}

void CMyStatic::SetBackColour(const std::string& colourText, platform::Colour buttonFace) {
  backColour_ = ParseColour(colourText, buttonFace);
  if (created()) widgets_->SetBackColour(hwnd_, backColour_, true);
  Invalidate();
}

}  // namespace pages
