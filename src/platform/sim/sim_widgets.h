// Headless page windows: every window is a model that keeps all that a
// real one would show (text, colours, font, pictures, items, states), so
// tests and the autopilot can read it back. Dialogs become prompts of the
// sim ui.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/scripted_answers.h"
#include "platform/sim/sim_ui.h"
#include "platform/widgets.h"

namespace platform::sim {

struct SimWidget {
  WindowHandle handle = kNoWindow;
  WindowHandle parent = kNoWindow;  // the page, for controls
  WidgetEvents* events = nullptr;   // pages only
  bool isPage = false;
  WidgetClass widgetClass = WidgetClass::kStatic;
  int id = 0;
  Rect rect;
  uint32_t style = 0;
  uint32_t exStyle = 0;
  std::string text;
  std::optional<FontSpec> font;
  Colour textColour;
  Colour backColour{255, 255, 255};
  bool fill = false;
  uint32_t drawFlags = 0;
  bool etched = false;
  bool visible = false;
  bool minimized = false;
  bool enabled = true;
  int check = kUnchecked;
  std::string picture;  // Windows path of the decoded picture, empty for none
  PictureSize pictureSize;
  int icon = -1;  // built-in icon shown, -1 for none
  std::vector<std::string> items;
  std::vector<int> itemImages;  // one per item
  char passwordChar = 0;
  bool richText = false;  // the text came in as a rich-text document
  std::string document;   // that document as it came; `text` is what it shows
  int selected = -1;
  int rangeLow = 0, rangeHigh = 100, position = 0;
  std::string tooltip;
  int invalidations = 0;
  // The animated-picture surface: its size (0 x 0 for none) and what was
  // done to it, in order: "fill L,T WxH R,G,B", "draw L,T WxH", "save L,T
  // WxH", "restore L,T WxH".
  PictureSize surface;
  std::vector<std::string> surfaceLog;
  Rect savedArea;
};

class SimWidgets : public Widgets {
 public:
  // Answers a dialog on behalf of the user with a button id; nothing means
  // "not scripted", and the dialog becomes a prompt of the sim ui.
  using DialogAnswerer = platform::DialogAnswerer;
  // Chooses an item of a popup menu (from 1) on behalf of the user;
  // nothing means "not scripted", and the menu is dismissed.
  using MenuAnswerer = platform::MenuAnswerer;

  SimWidgets(SimUi& ui, const Files& files) : ui_(ui), files_(files) {}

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
  void SetPasswordChar(WindowHandle window, char mask) override;
  // The document's text is kept as it came; no reader turns it into text.
  void SetRichText(WindowHandle window, const std::string& rtf) override;
  int TrackPopupMenu(WindowHandle owner, const std::vector<std::string>& items) override;
  void SetRange(WindowHandle window, int low, int high) override;
  void SetPosition(WindowHandle window, int position) override;
  void Focus(WindowHandle window) override;
  WindowHandle FocusedWindow() const override { return focus_; }
  void SendKey(WindowHandle page, int virtualKey) override;
  void AddTooltip(WindowHandle control, const std::string& text) override;
  void Click(WindowHandle control) override;
  void ChooseItem(WindowHandle control, int index) override;
  Colour ButtonFaceColour() const override { return buttonFace_; }
  int CaptionHeight() const override { return captionHeight_; }
  int RunDialog(const DialogSpec& layout) override;
  void PlaySoundFile(const std::string& path, bool loop) override;

  // The model of a window; null when there is none (or it was destroyed).
  const SimWidget* Find(WindowHandle window) const;
  // The control of a page with this window id; kNoWindow when none.
  WindowHandle ControlById(WindowHandle page, int id) const;
  std::vector<WindowHandle> Pages() const;
  // One line describing a window's whole model.
  std::string Describe(WindowHandle window) const;

  void SetDialogAnswerer(DialogAnswerer answerer) { dialogAnswerer_ = std::move(answerer); }
  void SetMenuAnswerer(MenuAnswerer answerer) { menuAnswerer_ = std::move(answerer); }
  // Popup menus shown, their items joined by "|", in order.
  const std::vector<std::string>& menus() const { return menus_; }
  void SetButtonFaceColour(Colour colour) { buttonFace_ = colour; }
  void SetCaptionHeight(int pixels) { captionHeight_ = pixels; }
  // Sounds played, "loop <path>" or "once <path>", in order.
  const std::vector<std::string>& sounds() const { return sounds_; }
  // Dialogs shown, "caption|text|button,button", in order.
  const std::vector<std::string>& dialogs() const { return dialogs_; }
  // Keys synthesised into pages, in order.
  const std::vector<int>& sentKeys() const { return sentKeys_; }

 private:
  SimWidget* Get(WindowHandle window);
  const SimWidget* Get(WindowHandle window) const;
  // Moves the focus to the next tab stop of the page, as the dialog
  // manager does with Tab.
  void TabToNext(WindowHandle page);

  SimUi& ui_;
  const Files& files_;
  std::map<WindowHandle, SimWidget> widgets_;
  WindowHandle next_ = 1;
  WindowHandle focus_ = kNoWindow;
  Colour buttonFace_{236, 233, 216};
  int captionHeight_ = 19;
  DialogAnswerer dialogAnswerer_;
  MenuAnswerer menuAnswerer_;
  std::vector<std::string> menus_;
  std::vector<std::string> sounds_;
  std::vector<std::string> dialogs_;
  std::vector<int> sentKeys_;
};

}  // namespace platform::sim
