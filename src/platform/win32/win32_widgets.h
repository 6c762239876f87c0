// Page windows on Windows. Not built yet: every call refuses with an
// event-log line and returns nothing, so a run shows no pages rather than
// pretending to.
#pragma once

#include <string>

#include "platform/events.h"
#include "platform/widgets.h"

namespace platform::win32 {

class Win32Widgets : public Widgets {
 public:
  explicit Win32Widgets(EventSink& events) : events_(events) {}

  WindowHandle CreatePage(const PageWindowSpec& layout, WidgetEvents* events) override;
  WindowHandle CreateControl(WindowHandle page, const ControlSpec& layout) override;
  void Destroy(WindowHandle window) override;
  void SetText(WindowHandle window, const std::string& text) override;
  std::string Text(WindowHandle window) const override;
  void SetFont(WindowHandle window, const FontSpec& font) override;
  void SetTextColour(WindowHandle window, Colour colour) override;
  void SetBackColour(WindowHandle window, Colour colour, bool fill) override;
  void SetDrawFlags(WindowHandle window, uint32_t flags) override;
  void SetStyle(WindowHandle window, uint32_t style, uint32_t exStyle) override;
  uint32_t Style(WindowHandle window) const override;
  uint32_t ExStyle(WindowHandle window) const override;
  void Move(WindowHandle window, const Rect& rect) override;
  Rect Bounds(WindowHandle window) const override;
  void Show(WindowHandle window, int command) override;
  bool IsVisible(WindowHandle window) const override;
  void Enable(WindowHandle window, bool enabled) override;
  bool IsEnabled(WindowHandle window) const override;
  void SetCheck(WindowHandle window, int state) override;
  int Check(WindowHandle window) const override;
  void Invalidate(WindowHandle window) override;
  bool SetPicture(WindowHandle window, const std::string& path, PictureSize* size) override;
  void ClearPicture(WindowHandle window) override;
  void SetIcon(WindowHandle window, int builtinIcon) override;
  int AddItem(WindowHandle window, const std::string& text) override;
  void ClearItems(WindowHandle window) override;
  int ItemCount(WindowHandle window) const override;
  std::string ItemText(WindowHandle window, int index) const override;
  void SelectItem(WindowHandle window, int index) override;
  int SelectedItem(WindowHandle window) const override;
  void SetRange(WindowHandle window, int low, int high) override;
  void SetPosition(WindowHandle window, int position) override;
  void Focus(WindowHandle window) override;
  WindowHandle FocusedWindow() const override;
  void SendKey(WindowHandle page, int virtualKey) override;
  void AddTooltip(WindowHandle control, const std::string& text) override;
  void Click(WindowHandle control) override;
  void ChooseItem(WindowHandle control, int index) override;
  Colour ButtonFaceColour() const override;
  int CaptionHeight() const override;
  int RunDialog(const DialogSpec& layout) override;
  void PlaySoundFile(const std::string& path, bool loop) override;

 private:
  void Refuse(const char* call) const;

  EventSink& events_;
};

}  // namespace platform::win32
