/*
 * Setters of CNewLabel: each keeps its value on the object, forwards it to the window when
 * created, and asks for a repaint. The font is always rebuilt from font_, with underline taken
 * from the hyperlink state.
 */
#include "pages/new_label.h"

#include "pages/colour_text.h"

namespace pages {

void CNewLabel::Reset() {
  CControlWindow::Reset();
  *this = CNewLabel();
}

void CNewLabel::RebuildFont() {
  font_.underline = hyperlink_ == 255;
  SendFont(font_);
  Invalidate();
}

void CNewLabel::SetFont(const std::string& face, int points, int bold, int italic) {
  font_.face = face;
  font_.points = points;
  font_.bold = bold == 255;
  font_.italic = italic == 255;
  RebuildFont();
}

void CNewLabel::SetTextColour(const std::string& colourText, platform::Colour buttonFace) {
  textColour_ = ParseColour(colourText, buttonFace);
  if (created()) widgets_->SetTextColour(hwnd_, textColour_);
  Invalidate();
}

void CNewLabel::SetBackColour(const std::string& colourText, platform::Colour buttonFace) {
  std::string resolved = ResolveColourText(colourText, buttonFace);
  backColour_ = ParseColour(resolved, buttonFace);
  // Compared as text after resolving, so only a colour that resolves to exactly the button face
  // leaves the label unfilled.
  fill_ = resolved != FormatColour(buttonFace);
  if (created()) widgets_->SetBackColour(hwnd_, backColour_, fill_);
  Invalidate();
}

void CNewLabel::SetAlignment(const std::string& alignment) {
  uint32_t flags = platform::kDtWordBreak;
  if (alignment == "Center")
    flags |= platform::kDtCenter;
  else if (alignment == "Right")
    flags |= platform::kDtRight;
  else if (alignment != "Left")
    return;
  SetDrawFlags(flags);
}

void CNewLabel::SetDrawFlags(uint32_t flags) {
  drawFlags_ = flags;
  if (created()) widgets_->SetDrawFlags(hwnd_, flags);
  Invalidate();
}

void CNewLabel::SetHyperlink(int on) {
  // Any value but 255 turns the link off. Turning it on overwrites the text colour, so a text
  // colour set earlier is lost.
  hyperlink_ = on == 255 ? 255 : 0;
  if (hyperlink_ == 255) {
    textColour_ = platform::Colour{0, 0, 255};
    if (created()) widgets_->SetTextColour(hwnd_, textColour_);
  }
  RebuildFont();
}

}  // namespace pages
