/*
 * Setters of the two button classes. The colour setters store the parsed colour even before the
 * window exists and pass it on only once it is created; every setter except SetCheck asks for a
 * repaint.
 */
#include "pages/my_button.h"

#include "pages/colour_text.h"

namespace pages {

void CMyButton::Reset() {
  // The base part is reset first, then the fields go back to their defaults by assigning a fresh
  // object.
  CControlWindow::Reset();
  *this = CMyButton();
}

void CMyButton::SetFont(const std::string& face, int points, int bold, int italic) {
  SendFont(platform::FontSpec{face, points, bold == 255, italic == 255, false});
  Invalidate();
}

void CMyButton::SetBackColour(const std::string& colourText, platform::Colour buttonFace) {
  backColour_ = ParseColour(colourText, buttonFace);
  // Buttons always ask for their background to be filled, unlike labels.
  if (created()) widgets_->SetBackColour(hwnd_, backColour_, true);
  Invalidate();
}

void CMyRadioButton::Reset() {
  CControlWindow::Reset();
  *this = CMyRadioButton();
}

void CMyRadioButton::SetTextColour(const std::string& colourText, platform::Colour buttonFace) {
  textColour_ = ParseColour(colourText, buttonFace);
  if (created()) widgets_->SetTextColour(hwnd_, textColour_);
  Invalidate();
}

void CMyRadioButton::SetBackColour(const std::string& colourText, platform::Colour buttonFace) {
  backColour_ = ParseColour(colourText, buttonFace);
  if (created()) widgets_->SetBackColour(hwnd_, backColour_, true);
  Invalidate();
}

void CMyRadioButton::SetCheck(int state) {
  if (created()) widgets_->SetCheck(hwnd_, state);
}

int CMyRadioButton::Check() const {
  // Before the window exists the state reads as unchecked.
  return created() ? widgets_->Check(hwnd_) : platform::kUnchecked;
}

}  // namespace pages
