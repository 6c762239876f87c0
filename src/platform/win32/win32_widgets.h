// Page windows on Windows: real top-level windows and system controls,
// with the labels, pictures, icons and frames drawn by the setup itself.
// Handles given out are small numbers looked up in a table.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "platform/events.h"
#include "platform/scripted_answers.h"
#include "platform/widgets.h"
#include "platform/win32/widget_table.h"
#include "platform/win32/win32_ui.h"

namespace platform::win32 {

class Win32Widgets : public Widgets, public MessageFilter {
 public:
  // Answers a dialog on behalf of the user (the autopilot); nothing shows it.
  using DialogAnswerer = platform::DialogAnswerer;

  Win32Widgets(EventSink& events, Win32Ui& ui);
  ~Win32Widgets() override;

  WindowHandle CreatePage(const PageWindowSpec& layout, WidgetEvents* events) override;
  WindowHandle CreateControl(WindowHandle page, const ControlSpec& layout) override;
  void Destroy(WindowHandle window) override;
  void SetText(WindowHandle window, const std::string& text) override;
  std::string Text(WindowHandle window) const override;
  void SetFont(WindowHandle window, const FontSpec& font) override;
  void SetTextColour(WindowHandle window, Colour colour) override;
  void SetBackColour(WindowHandle window, Colour colour, bool fill) override;
  void SetDrawFlags(WindowHandle window, uint32_t flags) override;
  void SetEtchedEdge(WindowHandle window) override;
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
  bool PrepareSurface(WindowHandle window, int width, int height, Colour fill) override;
  bool DecodePicture(const std::string& bytes, PictureSize* size) override;
  bool DrawOnSurface(WindowHandle window, const std::string& bytes, const Rect& at) override;
  void FillSurface(WindowHandle window, const Rect& area, Colour colour) override;
  void SaveSurfaceArea(WindowHandle window, const Rect& area) override;
  void RestoreSurfaceArea(WindowHandle window) override;
  void SetIcon(WindowHandle window, int builtinIcon) override;
  int AddItem(WindowHandle window, const std::string& text) override;
  void ClearItems(WindowHandle window) override;
  int ItemCount(WindowHandle window) const override;
  std::string ItemText(WindowHandle window, int index) const override;
  void SelectItem(WindowHandle window, int index) override;
  int SelectedItem(WindowHandle window) const override;
  void SetItemImage(WindowHandle window, int index, int image) override;
  int ItemImage(WindowHandle window, int index) const override;
  void SetRichText(WindowHandle window, const std::string& rtf) override;
  void SetPasswordChar(WindowHandle window, char mask) override;
  int TrackPopupMenu(WindowHandle owner, const std::vector<std::string>& items) override;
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

  // The page's keys go to the page first, then to the dialog navigation.
  bool PreTranslate(void* msg) override;

  void SetDialogAnswerer(DialogAnswerer answerer) { dialogAnswerer_ = std::move(answerer); }
  // Chooses from a popup menu on behalf of the user (the autopilot): the
  // item counted from 1, 0 for dismissed, nothing to show the menu.
  using MenuAnswerer = platform::MenuAnswerer;
  void SetMenuAnswerer(MenuAnswerer answerer) { menuAnswerer_ = std::move(answerer); }
  // Writes the window as it is on screen to a 24-bit BMP file.
  bool Capture(WindowHandle window, const std::string& bmpPath);

 private:
  WidgetState* Get(WindowHandle window) const { return table_.Get(window); }
  HWND Hwnd(WindowHandle window) const;
  // Repaints a window; a page repaints its controls too (they may show it).
  void Redraw(const WidgetState& w);
  HWND TooltipOf(WidgetState& page);

  EventSink& events_;
  Win32Ui& ui_;
  WidgetTable table_;
  const char* richEditClass_ = nullptr;
  DialogAnswerer dialogAnswerer_;
  MenuAnswerer menuAnswerer_;
};

}  // namespace platform::win32
