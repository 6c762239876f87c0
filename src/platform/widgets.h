// Page windows and their controls: what a layout page asks of the system to
// exist on screen, and the events that come back to it. Every call is made
// on the user-interface thread; events arrive there too. Page timers are
// the Ui service's timers with the page as their owner.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// A window of this service: a page, a control of a page, nothing (0).
using WindowHandle = uint32_t;
constexpr WindowHandle kNoWindow = 0;

struct Rect {
  int left = 0, top = 0, right = 0, bottom = 0;
  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
  bool operator==(const Rect&) const = default;
};

struct Colour {
  uint8_t red = 0, green = 0, blue = 0;
  bool operator==(const Colour&) const = default;
};

// A font description; the backend turns points into a height with the
// screen's vertical pixels per inch (-(points * ppi / 72)) and bold into
// weight 700.
struct FontSpec {
  std::string face;
  int points = 0;
  bool bold = false;
  bool italic = false;
  bool underline = false;
  bool operator==(const FontSpec&) const = default;
};

struct PictureSize {
  int width = 0, height = 0;
};

// The system control class a widget is made of.
enum class WidgetClass { kButton, kStatic, kEdit, kComboBox, kProgress, kTreeView, kRichEdit };

// Style bits as the system numbers them.
enum WindowStyle : uint32_t {
  kWsChild = 0x40000000,
  kWsVisible = 0x10000000,
  kWsBorder = 0x00800000,
  kWsSysMenu = 0x00080000,
  kWsMinimizeBox = 0x00020000,
  kWsMaximizeBox = 0x00010000,
  kWsTabStop = 0x00010000,  // on child windows
  kBsDefPushButton = 0x00000001,
  kBsTypeMask = 0x0000000F,
  kBsRadioButton = 0x00000004,
  kEsPassword = 0x00000020,
};
enum WindowExStyle : uint32_t {
  kWsExNoParentNotify = 0x00000004,
  kWsExClientEdge = 0x00000200,
  kWsExRight = 0x00001000,
  kWsExAppWindow = 0x00040000,
};

// Draw-text flags of labels.
enum DrawTextFlags : uint32_t {
  kDtLeft = 0x0,
  kDtCenter = 0x1,
  kDtRight = 0x2,
  kDtWordBreak = 0x10,
};

enum ShowCommand : int {
  kSwHide = 0,
  kSwShowNormal = 1,
  kSwShow = 5,
  kSwMinimize = 6,
  kSwShowDefault = 10,
};

enum VirtualKey : int { kVkTab = 9, kVkReturn = 13, kVkEscape = 27 };

enum CheckState : int { kUnchecked = 0, kChecked = 1, kIndeterminate = 2 };

// Notification codes of WM_COMMAND.
enum NotifyCode : int { kNotifyClicked = 0, kNotifySelectionChange = 1 };

// Built-in icons, by the index the page controls use.
enum BuiltinIcon : int {
  kIconExclamation = 0,
  kIconInformation = 1,
  kIconError = 2,
  kIconTypical = 3,
  kIconMinimal = 4,
  kIconCustom = 5,
  kIconSetup = 6,
  kIconFolder = 7,
  kIconWait = 8,
};

// What a page window receives: its window procedure.
class WidgetEvents {
 public:
  virtual ~WidgetEvents() = default;
  // WM_COMMAND from a child control.
  virtual void OnCommand(int id, int code) = 0;
  // A key-down on the way to the page (message pre-translation); true when
  // the page swallowed it.
  virtual bool OnKeyDown(int virtualKey) = 0;
  // WM_CLOSE.
  virtual void OnClose() = 0;
};

struct PageWindowSpec {
  std::string caption;
  Rect rect;
  uint32_t style = 0;
  uint32_t exStyle = 0;
};

struct ControlSpec {
  WidgetClass widgetClass = WidgetClass::kStatic;
  int id = 0;
  Rect rect;
  uint32_t style = 0;
  uint32_t exStyle = 0;
  std::string text;
};

// A small modal dialog of the setup's own resources.
struct DialogButton {
  int id = 0;
  std::string label;
  // The message-box answer that stands for this button where only a
  // message box can be shown (kIdOk, kIdCancel, kIdRetry, ...).
  int boxAnswer = 0;
};
struct DialogSpec {
  std::string caption;
  int icon = kIconInformation;
  std::string text;
  std::vector<DialogButton> buttons;  // visible buttons only
  int defaultId = 0;                  // Enter
  int cancelId = 0;                   // Escape, or 0 when Escape does nothing
};

class Widgets {
 public:
  virtual ~Widgets() = default;

  // A top-level page window, created hidden; `events` must outlive it.
  virtual WindowHandle CreatePage(const PageWindowSpec& layout, WidgetEvents* events) = 0;
  // A child control of a page; kNoWindow when it cannot be made.
  virtual WindowHandle CreateControl(WindowHandle page, const ControlSpec& layout) = 0;
  // Destroys a window and, for a page, its controls.
  virtual void Destroy(WindowHandle window) = 0;

  virtual void SetText(WindowHandle window, const std::string& text) = 0;
  virtual std::string Text(WindowHandle window) const = 0;
  virtual void SetFont(WindowHandle window, const FontSpec& font) = 0;
  virtual void SetTextColour(WindowHandle window, Colour colour) = 0;
  // Background colour; `fill` says whether the control paints it or lets
  // what lies behind show through.
  virtual void SetBackColour(WindowHandle window, Colour colour, bool fill) = 0;
  virtual void SetDrawFlags(WindowHandle window, uint32_t flags) = 0;
  // The control draws an etched edge round its client area and nothing
  // else (the page's frames).
  virtual void SetEtchedEdge(WindowHandle window) = 0;
  virtual void SetStyle(WindowHandle window, uint32_t style, uint32_t exStyle) = 0;
  virtual uint32_t Style(WindowHandle window) const = 0;
  virtual uint32_t ExStyle(WindowHandle window) const = 0;
  // Position and size: page windows on the screen, controls in the page's
  // client area.
  virtual void Move(WindowHandle window, const Rect& rect) = 0;
  virtual Rect Bounds(WindowHandle window) const = 0;
  virtual void Show(WindowHandle window, int command) = 0;
  virtual bool IsVisible(WindowHandle window) const = 0;
  virtual void Enable(WindowHandle window, bool enabled) = 0;
  virtual bool IsEnabled(WindowHandle window) const = 0;
  virtual void SetCheck(WindowHandle window, int state) = 0;
  virtual int Check(WindowHandle window) const = 0;
  virtual void Invalidate(WindowHandle window) = 0;

  // Decodes a picture file (BMP, JPEG, GIF, icon) into the window: a
  // control shows it at (0, 0) in its own size, a page stretches it over
  // the client area. False, and no picture, when the file cannot be read
  // or decoded.
  virtual bool SetPicture(WindowHandle window, const std::string& path, PictureSize* size) = 0;
  virtual void ClearPicture(WindowHandle window) = 0;

  // The off-screen surface of an animated picture. Once prepared, the
  // window shows the surface copied 1:1 at (0, 0) and nothing of its own.
  virtual bool PrepareSurface(WindowHandle window, int width, int height, Colour fill) = 0;
  // Decodes a picture held in memory with the system picture loader; false
  // when it cannot.
  virtual bool DecodePicture(const std::string& bytes, PictureSize* size) = 0;
  // Decodes a picture held in memory and draws it onto the surface in the
  // rectangle; transparent parts keep what the surface holds. False when
  // there is no surface or the picture cannot be decoded.
  virtual bool DrawOnSurface(WindowHandle window, const std::string& bytes, const Rect& at) = 0;
  virtual void FillSurface(WindowHandle window, const Rect& area, Colour colour) = 0;
  // Keeps a copy of one area of the surface, and puts it back.
  virtual void SaveSurfaceArea(WindowHandle window, const Rect& area) = 0;
  virtual void RestoreSurfaceArea(WindowHandle window) = 0;
  virtual void SetIcon(WindowHandle window, int builtinIcon) = 0;

  // Items of drop-down lists and top-level items of trees.
  virtual int AddItem(WindowHandle window, const std::string& text) = 0;
  virtual void ClearItems(WindowHandle window) = 0;
  virtual int ItemCount(WindowHandle window) const = 0;
  virtual std::string ItemText(WindowHandle window, int index) const = 0;
  virtual void SelectItem(WindowHandle window, int index) = 0;
  virtual int SelectedItem(WindowHandle window) const = 0;  // -1 for none

  // The image of a top-level tree item (the feature tree shows 0 for
  // installed, 1 for not installed).
  virtual void SetItemImage(WindowHandle, int /*index*/, int /*image*/) {}
  virtual int ItemImage(WindowHandle, int /*index*/) const { return 0; }

  // A rich-text control reads a document in rich text format. A backend
  // without a reader keeps the document's text as it came.
  virtual void SetRichText(WindowHandle window, const std::string& rtf) { SetText(window, rtf); }
  // The character an edit control with the password style shows.
  virtual void SetPasswordChar(WindowHandle, char) {}
  // A popup menu at the mouse cursor, modal: the item chosen, counted from
  // 1, or 0 when it was dismissed.
  virtual int TrackPopupMenu(WindowHandle /*owner*/, const std::vector<std::string>& /*items*/) {
    return 0;
  }

  virtual void SetRange(WindowHandle window, int low, int high) = 0;
  virtual void SetPosition(WindowHandle window, int position) = 0;

  virtual void Focus(WindowHandle window) = 0;
  virtual WindowHandle FocusedWindow() const = 0;
  // Synthesises a key-down into the page, as keybd_event does.
  virtual void SendKey(WindowHandle page, int virtualKey) = 0;
  virtual void AddTooltip(WindowHandle control, const std::string& text) = 0;

  // What a user's hand does, for the autopilot: a click on a button, a
  // choice in a list (selection plus its notification).
  virtual void Click(WindowHandle control) = 0;
  virtual void ChooseItem(WindowHandle control, int index) = 0;

  // System metrics the pages place and colour themselves with.
  virtual Colour ButtonFaceColour() const = 0;
  virtual int CaptionHeight() const = 0;

  // Runs a modal dialog; returns the id of the button that ended it.
  virtual int RunDialog(const DialogSpec& layout) = 0;
  // Plays a sound file asynchronously, once or in a loop; it goes on until
  // another sound replaces it.
  virtual void PlaySoundFile(const std::string& path, bool loop) = 0;
};

}  // namespace platform
