#include "platform/win32/win32_widgets.h"

#include <windows.h>

namespace platform::win32 {

void Win32Widgets::Refuse(const char* call) const {
  events_.Deliver(std::string("Widgets::") + call +
                  ": page windows are not implemented on Windows yet");
}

WindowHandle Win32Widgets::CreatePage(const PageWindowSpec&, WidgetEvents*) {
  Refuse("CreatePage");
  return kNoWindow;
}
WindowHandle Win32Widgets::CreateControl(WindowHandle, const ControlSpec&) {
  Refuse("CreateControl");
  return kNoWindow;
}
void Win32Widgets::Destroy(WindowHandle) {
  Refuse("Destroy");
}
void Win32Widgets::SetText(WindowHandle, const std::string&) {
  Refuse("SetText");
}
std::string Win32Widgets::Text(WindowHandle) const {
  Refuse("Text");
  return {};
}
void Win32Widgets::SetFont(WindowHandle, const FontSpec&) {
  Refuse("SetFont");
}
void Win32Widgets::SetTextColour(WindowHandle, Colour) {
  Refuse("SetTextColour");
}
void Win32Widgets::SetBackColour(WindowHandle, Colour, bool) {
  Refuse("SetBackColour");
}
void Win32Widgets::SetDrawFlags(WindowHandle, uint32_t) {
  Refuse("SetDrawFlags");
}
void Win32Widgets::SetStyle(WindowHandle, uint32_t, uint32_t) {
  Refuse("SetStyle");
}
uint32_t Win32Widgets::Style(WindowHandle) const {
  Refuse("Style");
  return 0;
}
uint32_t Win32Widgets::ExStyle(WindowHandle) const {
  Refuse("ExStyle");
  return 0;
}
void Win32Widgets::Move(WindowHandle, const Rect&) {
  Refuse("Move");
}
Rect Win32Widgets::Bounds(WindowHandle) const {
  Refuse("Bounds");
  return {};
}
void Win32Widgets::Show(WindowHandle, int) {
  Refuse("Show");
}
bool Win32Widgets::IsVisible(WindowHandle) const {
  Refuse("IsVisible");
  return false;
}
void Win32Widgets::Enable(WindowHandle, bool) {
  Refuse("Enable");
}
bool Win32Widgets::IsEnabled(WindowHandle) const {
  Refuse("IsEnabled");
  return false;
}
void Win32Widgets::SetCheck(WindowHandle, int) {
  Refuse("SetCheck");
}
int Win32Widgets::Check(WindowHandle) const {
  Refuse("Check");
  return 0;
}
void Win32Widgets::Invalidate(WindowHandle) {
  Refuse("Invalidate");
}
bool Win32Widgets::SetPicture(WindowHandle, const std::string&, PictureSize*) {
  Refuse("SetPicture");
  return false;
}
void Win32Widgets::ClearPicture(WindowHandle) {
  Refuse("ClearPicture");
}
void Win32Widgets::SetIcon(WindowHandle, int) {
  Refuse("SetIcon");
}
int Win32Widgets::AddItem(WindowHandle, const std::string&) {
  Refuse("AddItem");
  return -1;
}
void Win32Widgets::ClearItems(WindowHandle) {
  Refuse("ClearItems");
}
int Win32Widgets::ItemCount(WindowHandle) const {
  Refuse("ItemCount");
  return 0;
}
std::string Win32Widgets::ItemText(WindowHandle, int) const {
  Refuse("ItemText");
  return {};
}
void Win32Widgets::SelectItem(WindowHandle, int) {
  Refuse("SelectItem");
}
int Win32Widgets::SelectedItem(WindowHandle) const {
  Refuse("SelectedItem");
  return -1;
}
void Win32Widgets::SetRange(WindowHandle, int, int) {
  Refuse("SetRange");
}
void Win32Widgets::SetPosition(WindowHandle, int) {
  Refuse("SetPosition");
}
void Win32Widgets::Focus(WindowHandle) {
  Refuse("Focus");
}
WindowHandle Win32Widgets::FocusedWindow() const {
  Refuse("FocusedWindow");
  return kNoWindow;
}
void Win32Widgets::SendKey(WindowHandle, int) {
  Refuse("SendKey");
}
void Win32Widgets::AddTooltip(WindowHandle, const std::string&) {
  Refuse("AddTooltip");
}
void Win32Widgets::Click(WindowHandle) {
  Refuse("Click");
}
void Win32Widgets::ChooseItem(WindowHandle, int) {
  Refuse("ChooseItem");
}

// The two metrics are real already: pages placed by the driver need them.
Colour Win32Widgets::ButtonFaceColour() const {
  DWORD c = GetSysColor(COLOR_BTNFACE);
  return Colour{GetRValue(c), GetGValue(c), GetBValue(c)};
}
int Win32Widgets::CaptionHeight() const {
  return GetSystemMetrics(SM_CYCAPTION);
}

int Win32Widgets::RunDialog(const DialogSpec& layout) {
  Refuse("RunDialog");
  return layout.cancelId ? layout.cancelId : layout.defaultId;
}
void Win32Widgets::PlaySoundFile(const std::string&, bool) {
  Refuse("PlaySoundFile");
}

}  // namespace platform::win32
