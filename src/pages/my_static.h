// CMyStatic: the picture and icon holder of BITMAP, HOVER and ICON
// controls.
#pragma once

#include <string>

#include "pages/control_window.h"

namespace pages {

class CMyStatic : public CControlWindow {
 public:
  void Reset() override;

  // Decodes the picture into the control; false (and no picture) when the
  // file cannot be read or decoded. Whether a missing file is reported is
  // the caller's business.
  bool LoadPicture(const std::string& path);
  // Built-in icons 0 to 7 (exclamation ... folder); others are ignored.
  void SetIcon(int index);
  void SetBackColour(const std::string& colourText, platform::Colour buttonFace);

  bool iconMode() const { return iconMode_ == 255; }
  bool pictureMode() const { return pictureMode_; }
  platform::PictureSize pictureSize() const { return pictureSize_; }
  platform::Colour backColour() const { return backColour_; }

 private:
  platform::Colour backColour_{};
  int iconMode_ = 0;
  int icon_ = -1;
  bool pictureMode_ = false;
  platform::PictureSize pictureSize_;
};

}  // namespace pages
