// CMyButton (push buttons and group boxes) and CMyRadioButton (radio
// buttons and check boxes): buttons with their own text and background
// colours.
#pragma once

#include <string>

#include "pages/control_window.h"

namespace pages {

class CMyButton : public CControlWindow {
 public:
  void Reset() override;
  // Bold and italic are 255 for on.
  void SetFont(const std::string& face, int points, int bold, int italic);
  void SetBackColour(const std::string& colourText, platform::Colour buttonFace);

  platform::Colour textColour() const { return textColour_; }
  platform::Colour backColour() const { return backColour_; }

 private:
  platform::Colour textColour_{0, 0, 0};
  platform::Colour backColour_{};
};

class CMyRadioButton : public CControlWindow {
 public:
  void Reset() override;
  void SetTextColour(const std::string& colourText, platform::Colour buttonFace);
  void SetBackColour(const std::string& colourText, platform::Colour buttonFace);
  void SetCheck(int state);
  int Check() const;

  platform::Colour textColour() const { return textColour_; }
  platform::Colour backColour() const { return backColour_; }

 private:
  platform::Colour textColour_{0, 0, 0};
  platform::Colour backColour_{};
};

}  // namespace pages
