/*
 * Wraps one control's window in the widgets service. Create stores the service and the handle it
 * returns, and each later call forwards to the service only while a window exists, so calls on a
 * control never created, or since Reset, do nothing.
 */
#include "pages/control_window.h"

namespace pages {

bool CControlWindow::Create(platform::Widgets& widgets, platform::WindowHandle page,
                            const platform::ControlSpec& layout) {
  // Reset is virtual, so a reused pool object also drops any state its own class keeps.
  Reset();
  widgets_ = &widgets;
  hwnd_ = widgets.CreateControl(page, layout);
  id_ = layout.id;
  return hwnd_ != platform::kNoWindow;
}

void CControlWindow::Reset() {
  hwnd_ = platform::kNoWindow;
  id_ = 0;
}

void CControlWindow::SetText(const std::string& text) {
  if (created()) widgets_->SetText(hwnd_, text);
}

std::string CControlWindow::Text() const {
  return created() ? widgets_->Text(hwnd_) : "";
}

void CControlWindow::SendFont(const platform::FontSpec& font) {
  if (created()) widgets_->SetFont(hwnd_, font);
}

void CControlWindow::Show(int command) {
  if (created()) widgets_->Show(hwnd_, command);
}

void CControlWindow::Enable(bool enabled) {
  if (created()) widgets_->Enable(hwnd_, enabled);
}

void CControlWindow::ModifyStyle(uint32_t remove, uint32_t add) {
  if (!created()) return;
  // The current style loses the remove bits and then gains the add bits; the extended style is
  // passed back as it was.
  widgets_->SetStyle(hwnd_, (widgets_->Style(hwnd_) & ~remove) | add, widgets_->ExStyle(hwnd_));
}

void CControlWindow::ModifyStyleEx(uint32_t remove, uint32_t add) {
  if (!created()) return;
  widgets_->SetStyle(hwnd_, widgets_->Style(hwnd_), (widgets_->ExStyle(hwnd_) & ~remove) | add);
}

void CControlWindow::Invalidate() {
  if (created()) widgets_->Invalidate(hwnd_);
}

}  // namespace pages
