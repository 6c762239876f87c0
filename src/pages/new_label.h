// CNewLabel: a static text with its own colours, font, alignment and a
// hyperlink look. It does not react to clicks.
#pragma once

#include <string>

#include "pages/control_window.h"

namespace pages {

class CNewLabel : public CControlWindow {
 public:
  void Reset() override;

  // Bold and italic are 255 for on.
  void SetFont(const std::string& face, int points, int bold, int italic);
  // Takes a font description without sending it (the driver's font).
  void TakeFontDescription(const platform::FontSpec& font) { font_ = font; }
  void SetTextColour(const std::string& colourText, platform::Colour buttonFace);
  // The background is filled only when it differs from the button face, so
  // that a page picture shows through labels left at the default.
  void SetBackColour(const std::string& colourText, platform::Colour buttonFace);
  // "Left", "Center" or "Right": word-wrapped with that alignment.
  void SetAlignment(const std::string& alignment);
  void SetDrawFlags(uint32_t flags);
  // 255 on: blue and underlined; 0 off: not underlined, colour kept.
  void SetHyperlink(int on);

  platform::Colour textColour() const { return textColour_; }
  platform::Colour backColour() const { return backColour_; }
  bool fill() const { return fill_; }
  uint32_t drawFlags() const { return drawFlags_; }
  const platform::FontSpec& font() const { return font_; }
  int hyperlink() const { return hyperlink_; }

 private:
  void RebuildFont();

  platform::Colour textColour_{0, 0, 0};
  platform::Colour backColour_{};
  bool fill_ = false;
  uint32_t drawFlags_ = 0;
  platform::FontSpec font_;
  int hyperlink_ = 0;
};

}  // namespace pages
