/*
 * Puts the platform's widget interface onto Win32: pages are top-level windows of the backend's
 * page class, and controls are child windows of system classes (labels use the backend's drawn
 * class), each entered into the WidgetTable, which gives out the small handles the pages hold.
 * Every call resolves its handle through Get or Hwnd first, and an unknown handle makes it return
 * quietly with an empty or zero result. Pages and labels get their table entry attached to their
 * window with AttachState, and Destroy detaches it before the entry goes. The constructor
 * registers the object as the Ui's message filter, so key messages reach PreTranslate before
 * dialog navigation. Scripted answerers and the prompt log stand in for the user in unattended
 * runs.
 */
#include "platform/win32/win32_widgets.h"

#include <windows.h>
// These headers need windows.h first.
#include <commctrl.h>
#include <mmsystem.h>
#include <objbase.h>

#include <cstdio>

#include "platform/win32/builtin_icons.h"
#include "platform/win32/modal_dialog.h"
#include "platform/win32/rich_text.h"
#include "platform/win32/tree_items.h"
#include "platform/win32/widget_fonts.h"
#include "platform/win32/widget_windows.h"
#include "platform/win32/window_capture.h"

namespace platform::win32 {

namespace {

// Room for the list of a drop-down list below its closed box.
constexpr int kDropDownListHeight = 160;
// Bits the backend adds for its own drawing; the pages never see them.
constexpr uint32_t kBackendStyles = WS_CLIPSIBLINGS | WS_CLIPCHILDREN;

// RGB packs red into the low byte: Colour{255,128,0} gives the COLORREF 0x000080FF.
COLORREF ToColorRef(Colour c) {
  return RGB(c.red, c.green, c.blue);
}

std::string WindowText(HWND hwnd) {
  int length = GetWindowTextLengthA(hwnd);
  // One extra byte for the terminator GetWindowTextA writes; a failed length (0 or negative) still
  // leaves room for it. The string is then cut to the count actually copied, so "Next" gives a
  // 5-byte buffer, 4 copied, "Next".
  std::string text(static_cast<size_t>(length > 0 ? length : 0) + 1, '\0');
  int got = GetWindowTextA(hwnd, text.data(), static_cast<int>(text.size()));
  text.resize(static_cast<size_t>(got > 0 ? got : 0));
  return text;
}

// Labels do not use the system STATIC class but the backend's drawn class; a rich edit uses
// whichever class LoadRichEdit found.
const char* SystemClass(WidgetClass c, const char* richEdit) {
  switch (c) {
    case WidgetClass::kButton:
      return "BUTTON";
    case WidgetClass::kStatic:
      return kDrawnClass;
    case WidgetClass::kEdit:
      return "EDIT";
    case WidgetClass::kComboBox:
      return "COMBOBOX";
    case WidgetClass::kProgress:
      return PROGRESS_CLASSA;
    case WidgetClass::kTreeView:
      return WC_TREEVIEWA;
    case WidgetClass::kRichEdit:
      return richEdit;
  }
  // Reached only for a value outside the enumeration; it falls back to the drawn class.
  return kDrawnClass;
}

// The rich-edit class of the newest library the system has.
const char* LoadRichEdit() {
  // The newer library is tried first; with neither one present a plain edit is used, and
  // SetRichText then shows the document as raw text.
  if (LoadLibraryA("RICHED20.DLL")) return "RichEdit20A";
  if (LoadLibraryA("RICHED32.DLL")) return "RICHEDIT";
  return "EDIT";
}

}  // namespace

Win32Widgets::Win32Widgets(EventSink& events, Win32Ui& ui) : events_(events), ui_(ui) {
  // The progress and tree classes must be registered before CreateControl asks for PROGRESS_CLASSA
  // or WC_TREEVIEWA.
  INITCOMMONCONTROLSEX controls{sizeof controls,
                                ICC_WIN95_CLASSES | ICC_PROGRESS_CLASS | ICC_TREEVIEW_CLASSES};
  InitCommonControlsEx(&controls);
  // The picture loader needs the component library on this thread.
  CoInitialize(nullptr);
  // Runs before any page or label can be created, since both use the backend's own window classes.
  RegisterWidgetClasses();
  richEditClass_ = LoadRichEdit();
  // From here on the loop hands key messages to PreTranslate; the destructor clears the filter so
  // the loop never calls into a destroyed object.
  ui_.SetMessageFilter(this);
}

Win32Widgets::~Win32Widgets() {
  ui_.SetMessageFilter(nullptr);
}

// Null for a handle not in the table, which turns the thin setters below into no-ops.
HWND Win32Widgets::Hwnd(WindowHandle window) const {
  const WidgetState* w = Get(window);
  return w ? w->hwnd : nullptr;
}

void Win32Widgets::Redraw(const WidgetState& w) {
  // A page also repaints its children, since controls may show the page's background.
  UINT flags = RDW_INVALIDATE | RDW_ERASE | (w.isPage ? RDW_ALLCHILDREN : 0);
  RedrawWindow(w.hwnd, nullptr, nullptr, flags);
}

WindowHandle Win32Widgets::CreatePage(const PageWindowSpec& layout, WidgetEvents* events) {
  // No clipping of the controls: a group box draws only its frame and
  // caption, so the page must paint what lies inside it.
  DWORD style = layout.style & ~static_cast<DWORD>(WS_VISIBLE);
  // WS_VISIBLE is stripped above, so a new page stays hidden until Show is called for it.
  HWND hwnd =
      CreateWindowExA(layout.exStyle, kPageClass, layout.caption.c_str(), style, layout.rect.left,
                      layout.rect.top, layout.rect.Width(), layout.rect.Height(), nullptr, nullptr,
                      GetModuleHandleA(nullptr), nullptr);
  if (!hwnd) {
    // The system's numeric error code is put into the message sent to the event sink.
    events_.Deliver("Widgets: the system refused a page window (" + std::to_string(GetLastError()) +
                    ")");
    return kNoWindow;
  }
  WidgetState& w = table_.Add(hwnd);
  w.isPage = true;
  w.events = events;
  w.SetBack(GetSysColor(COLOR_BTNFACE), true);
  // SetBack fills with the button face, then hasBackColour is reset so the page does not count as
  // having a colour the pages chose.
  w.hasBackColour = false;
  // The entry's address is handed to the window; Destroy must detach it before the table drops the
  // entry.
  AttachState(hwnd, &w);
  return w.handle;
}

WindowHandle Win32Widgets::CreateControl(WindowHandle page, const ControlSpec& layout) {
  WidgetState* parent = Get(page);
  // Controls go only on a live page: a control's handle given as the page yields kNoWindow.
  if (!parent || !parent->isPage) return kNoWindow;
  const Rect& r = layout.rect;
  int height = r.Height();
  // A combo box's window includes its dropped list: a 21-pixel box is made 181 pixels tall. Move
  // adds the same, and Bounds returns the requested rectangle, so callers never see the extra 160.
  if (layout.widgetClass == WidgetClass::kComboBox) height += kDropDownListHeight;
  HWND hwnd = CreateWindowExA(
      layout.exStyle, SystemClass(layout.widgetClass, richEditClass_), layout.text.c_str(),
      layout.style | WS_CLIPSIBLINGS, r.left, r.top, r.Width(), height, parent->hwnd,
      reinterpret_cast<HMENU>(static_cast<INT_PTR>(layout.id)), GetModuleHandleA(nullptr), nullptr);
  if (!hwnd) return kNoWindow;
  // The page is recorded as parent, which Destroy, Bounds, tooltips and clicks use to find it.
  WidgetState& w = table_.Add(hwnd, page);
  w.widgetClass = layout.widgetClass;
  w.id = layout.id;
  w.requested = r;
  w.backColour = GetSysColor(COLOR_BTNFACE);
  // Only labels get their state attached; system controls draw themselves.
  if (layout.widgetClass == WidgetClass::kStatic) AttachState(hwnd, &w);
  if (layout.widgetClass == WidgetClass::kTreeView) {
    // Tree views get the state image list so items can show the images set through SetItemImage.
    w.images = CreateFeatureStateImages();
    if (w.images)
      SendMessageA(hwnd, TVM_SETIMAGELIST, TVSIL_NORMAL, reinterpret_cast<LPARAM>(w.images));
  }
  return w.handle;
}

void Win32Widgets::Destroy(WindowHandle window) {
  WidgetState* w = Get(window);
  if (!w) return;
  HWND hwnd = w->hwnd;
  // A page's controls leave the table first, each detached; their windows go with the page, since
  // DestroyWindow destroys the children of a window.
  if (w->isPage) {
    for (WindowHandle control : table_.ControlsOf(window)) {
      if (WidgetState* c = Get(control)) AttachState(c->hwnd, nullptr);
      table_.Remove(control);
    }
  }
  // Detaching before DestroyWindow keeps the window procedure from reading a removed entry during
  // the destroy messages.
  if (w->widgetClass == WidgetClass::kStatic || w->isPage) AttachState(hwnd, nullptr);
  table_.Remove(window);
  DestroyWindow(hwnd);
}

void Win32Widgets::SetText(WindowHandle window, const std::string& text) {
  if (HWND hwnd = Hwnd(window)) SetWindowTextA(hwnd, text.c_str());
}

std::string Win32Widgets::Text(WindowHandle window) const {
  HWND hwnd = Hwnd(window);
  return hwnd ? WindowText(hwnd) : std::string();
}

void Win32Widgets::SetFont(WindowHandle window, const FontSpec& font) {
  WidgetState* w = Get(window);
  if (!w) return;
  HFONT made = MakeFont(font);
  // When the font cannot be made, the control keeps its old one.
  if (!made) return;
  HFONT old = w->font;
  w->font = made;
  // A page gets no WM_SETFONT: its font is kept only in its state. The old font is deleted only
  // after the control has switched, since it may still be in use until then.
  if (!w->isPage) SendMessageA(w->hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(made), TRUE);
  if (old) DeleteObject(old);
  InvalidateRect(w->hwnd, nullptr, TRUE);
}

void Win32Widgets::SetTextColour(WindowHandle window, Colour colour) {
  WidgetState* w = Get(window);
  if (!w) return;
  w->textColour = ToColorRef(colour);
  // The flag tells a chosen colour apart from the field's initial value.
  w->hasTextColour = true;
  Redraw(*w);
}

void Win32Widgets::SetBackColour(WindowHandle window, Colour colour, bool fill) {
  WidgetState* w = Get(window);
  if (!w) return;
  w->SetBack(ToColorRef(colour), fill);
  Redraw(*w);
}

void Win32Widgets::SetDrawFlags(WindowHandle window, uint32_t flags) {
  WidgetState* w = Get(window);
  if (!w) return;
  w->drawFlags = flags;
  Redraw(*w);
}

void Win32Widgets::SetEtchedEdge(WindowHandle window) {
  WidgetState* w = Get(window);
  if (!w) return;
  w->etched = true;
  Redraw(*w);
}

void Win32Widgets::SetStyle(WindowHandle window, uint32_t style, uint32_t exStyle) {
  WidgetState* w = Get(window);
  if (!w) return;
  DWORD before = static_cast<DWORD>(GetWindowLongPtrA(w->hwnd, GWL_STYLE));
  bool wasVisible = (before & WS_VISIBLE) != 0;
  // A page's visibility is never changed here: its requested WS_VISIBLE is ignored; use Show.
  bool visible = w->isPage ? wasVisible : (style & WS_VISIBLE) != 0;
  DWORD kept = before & kBackendStyles;
  // The request loses WS_VISIBLE and the backend's bits, which are kept from the window. A hidden
  // control with WS_CLIPSIBLINGS asked for WS_CHILD|WS_VISIBLE|BS_PUSHBUTTON becomes
  // WS_CHILD|BS_PUSHBUTTON|WS_CLIPSIBLINGS, and the ShowWindow below then shows it.
  DWORD next = (style & ~static_cast<DWORD>(WS_VISIBLE | kBackendStyles)) | kept |
               (wasVisible ? WS_VISIBLE : 0);
  if (w->widgetClass == WidgetClass::kButton && !w->isPage &&
      (before & BS_TYPEMASK) != (next & BS_TYPEMASK)) {
    // The button draws itself anew for its new kind.
    SendMessageA(w->hwnd, BM_SETSTYLE, next & 0xFFFF, TRUE);
  }
  if (w->widgetClass == WidgetClass::kEdit && ((before ^ next) & ES_PASSWORD))
    SendMessageA(w->hwnd, EM_SETPASSWORDCHAR, (next & ES_PASSWORD) ? '*' : 0, 0);
  SetWindowLongPtrA(w->hwnd, GWL_STYLE, static_cast<LONG_PTR>(next));
  SetWindowLongPtrA(w->hwnd, GWL_EXSTYLE, static_cast<LONG_PTR>(exStyle));
  // SWP_FRAMECHANGED makes the system apply the new styles to the frame.
  SetWindowPos(w->hwnd, nullptr, 0, 0, 0, 0,
               SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
  // Visibility changes through ShowWindow, not the style bit; SW_SHOWNA shows without taking
  // activation.
  if (visible != wasVisible) ShowWindow(w->hwnd, visible ? SW_SHOWNA : SW_HIDE);
  Redraw(*w);
}

uint32_t Win32Widgets::Style(WindowHandle window) const {
  HWND hwnd = Hwnd(window);
  if (!hwnd) return 0;
  // Backend bits are masked out so the pages read back the style they set.
  return static_cast<uint32_t>(GetWindowLongPtrA(hwnd, GWL_STYLE)) & ~kBackendStyles;
}

uint32_t Win32Widgets::ExStyle(WindowHandle window) const {
  HWND hwnd = Hwnd(window);
  return hwnd ? static_cast<uint32_t>(GetWindowLongPtrA(hwnd, GWL_EXSTYLE)) : 0;
}

void Win32Widgets::Move(WindowHandle window, const Rect& rect) {
  WidgetState* w = Get(window);
  if (!w) return;
  w->requested = rect;
  int height = rect.Height();
  if (w->widgetClass == WidgetClass::kComboBox && !w->isPage) height += kDropDownListHeight;
  SetWindowPos(w->hwnd, nullptr, rect.left, rect.top, rect.Width(), height,
               SWP_NOZORDER | SWP_NOACTIVATE);
}

Rect Win32Widgets::Bounds(WindowHandle window) const {
  const WidgetState* w = Get(window);
  if (!w) return {};
  // The requested rectangle, without the dropped list the window also holds.
  if (w->widgetClass == WidgetClass::kComboBox && !w->isPage) return w->requested;
  RECT r;
  GetWindowRect(w->hwnd, &r);
  if (!w->isPage) {
    if (const WidgetState* page = Get(w->parent))
      MapWindowPoints(nullptr, page->hwnd, reinterpret_cast<POINT*>(&r), 2);
  }
  return Rect{r.left, r.top, r.right, r.bottom};
}

void Win32Widgets::Show(WindowHandle window, int command) {
  WidgetState* w = Get(window);
  if (!w) return;
  ShowWindow(w->hwnd, command);
  // A page being shown is brought forward and painted at once, without waiting for WM_PAINT.
  if (w->isPage && command != SW_HIDE && command != SW_MINIMIZE) {
    SetForegroundWindow(w->hwnd);
    UpdateWindow(w->hwnd);
  }
}

bool Win32Widgets::IsVisible(WindowHandle window) const {
  const WidgetState* w = Get(window);
  if (!w) return false;
  // A control counts as shown by its own style, whether or not its page is.
  if (w->isPage) return IsWindowVisible(w->hwnd) != FALSE;
  return (GetWindowLongPtrA(w->hwnd, GWL_STYLE) & WS_VISIBLE) != 0;
}

void Win32Widgets::Enable(WindowHandle window, bool enabled) {
  if (HWND hwnd = Hwnd(window)) EnableWindow(hwnd, enabled ? TRUE : FALSE);
}

bool Win32Widgets::IsEnabled(WindowHandle window) const {
  HWND hwnd = Hwnd(window);
  // A missing window and a disabled one both read as false.
  return hwnd && IsWindowEnabled(hwnd);
}

void Win32Widgets::SetCheck(WindowHandle window, int state) {
  const WidgetState* w = Get(window);
  if (w && w->widgetClass == WidgetClass::kButton)
    SendMessageA(w->hwnd, BM_SETCHECK, static_cast<WPARAM>(state), 0);
}

int Win32Widgets::Check(WindowHandle window) const {
  const WidgetState* w = Get(window);
  // Any non-button reads as kUnchecked.
  if (!w || w->widgetClass != WidgetClass::kButton) return kUnchecked;
  return static_cast<int>(SendMessageA(w->hwnd, BM_GETCHECK, 0, 0));
}

void Win32Widgets::Invalidate(WindowHandle window) {
  // Called by the animation thread too: only the system window is read,
  // under the table's lock; a page (top-level) repaints its controls.
  HWND hwnd = table_.HwndOf(window);
  if (!hwnd) return;
  const bool page = (GetWindowLongPtrA(hwnd, GWL_STYLE) & WS_CHILD) == 0;
  RedrawWindow(hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | (page ? RDW_ALLCHILDREN : 0));
}

bool Win32Widgets::SetPicture(WindowHandle window, const std::string& path, PictureSize* size) {
  WidgetState* w = Get(window);
  if (!w) return false;
  // The old picture is replaced even when loading fails: the window then shows none, and false
  // comes back with size untouched.
  w->picture = Picture::Load(path);
  Redraw(*w);
  if (!w->picture) return false;
  if (size) *size = PictureSize{w->picture->width(), w->picture->height()};
  return true;
}

void Win32Widgets::ClearPicture(WindowHandle window) {
  WidgetState* w = Get(window);
  if (!w) return;
  w->picture.reset();
  Redraw(*w);
}

bool Win32Widgets::PrepareSurface(WindowHandle window, int width, int height, Colour fill) {
  if (!Get(window)) return false;
  std::shared_ptr<PictureSurface> surface = PictureSurface::Create(width, height);
  if (surface) surface->Fill(Rect{0, 0, width, height}, RGB(fill.red, fill.green, fill.blue));
  // The table receives the result even when it is null; the return says whether a surface now
  // exists.
  table_.SetSurface(window, surface);
  return surface != nullptr;
}

bool Win32Widgets::DecodePicture(const std::string& bytes, PictureSize* size) {
  // Decodes only to measure: the picture is dropped at return.
  std::unique_ptr<Picture> picture = Picture::FromBytes(bytes);
  if (!picture) return false;
  if (size) *size = PictureSize{picture->width(), picture->height()};
  return true;
}

// The surface calls come from the animation thread as well: they reach the
// surface through the table's lock and never touch the window's state.
bool Win32Widgets::DrawOnSurface(WindowHandle window, const std::string& bytes, const Rect& at) {
  // The returned shared pointer keeps the surface alive while it renders, even if the UI thread
  // replaces it meanwhile.
  std::shared_ptr<PictureSurface> surface = table_.SurfaceOf(window);
  if (!surface) return false;
  std::unique_ptr<Picture> picture = Picture::FromBytes(bytes);
  if (!picture) return false;
  surface->Render(*picture, at);
  return true;
}

void Win32Widgets::FillSurface(WindowHandle window, const Rect& area, Colour c) {
  if (std::shared_ptr<PictureSurface> surface = table_.SurfaceOf(window))
    surface->Fill(area, RGB(c.red, c.green, c.blue));
}

void Win32Widgets::SaveSurfaceArea(WindowHandle window, const Rect& area) {
  if (std::shared_ptr<PictureSurface> surface = table_.SurfaceOf(window)) surface->Save(area);
}

void Win32Widgets::RestoreSurfaceArea(WindowHandle window) {
  // Restore names no area; it relies on what SaveSurfaceArea recorded on the surface.
  if (std::shared_ptr<PictureSurface> surface = table_.SurfaceOf(window)) surface->Restore();
}

void Win32Widgets::SetIcon(WindowHandle window, int builtinIcon) {
  WidgetState* w = Get(window);
  if (!w) return;
  w->icon = builtinIcon;
  Redraw(*w);
}

int Win32Widgets::AddItem(WindowHandle window, const std::string& text) {
  const WidgetState* w = Get(window);
  if (!w) return -1;
  if (w->widgetClass == WidgetClass::kComboBox) {
    // CB_ERR and CB_ERRSPACE are negative and become -1; classes other than combo boxes and trees
    // also give -1.
    LRESULT index = SendMessageA(w->hwnd, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
    return index < 0 ? -1 : static_cast<int>(index);
  }
  if (w->widgetClass == WidgetClass::kTreeView) return AddTreeItem(w->hwnd, text);
  return -1;
}

void Win32Widgets::ClearItems(WindowHandle window) {
  const WidgetState* w = Get(window);
  if (!w) return;
  if (w->widgetClass == WidgetClass::kComboBox) SendMessageA(w->hwnd, CB_RESETCONTENT, 0, 0);
  if (w->widgetClass == WidgetClass::kTreeView)
    SendMessageA(w->hwnd, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(TVI_ROOT));
}

int Win32Widgets::ItemCount(WindowHandle window) const {
  const WidgetState* w = Get(window);
  if (!w) return 0;
  if (w->widgetClass == WidgetClass::kComboBox) {
    LRESULT count = SendMessageA(w->hwnd, CB_GETCOUNT, 0, 0);
    return count < 0 ? 0 : static_cast<int>(count);
  }
  if (w->widgetClass == WidgetClass::kTreeView) return TreeItemCount(w->hwnd);
  return 0;
}

std::string Win32Widgets::ItemText(WindowHandle window, int index) const {
  const WidgetState* w = Get(window);
  // The range check goes through ItemCount, so an index past the end gives an empty string for
  // both classes.
  if (!w || index < 0 || index >= ItemCount(window)) return {};
  if (w->widgetClass == WidgetClass::kTreeView) return TreeItemText(w->hwnd, index);
  LRESULT length = SendMessageA(w->hwnd, CB_GETLBTEXTLEN, static_cast<WPARAM>(index), 0);
  if (length < 0) return {};
  // One extra byte for the terminator the list writes.
  std::string text(static_cast<size_t>(length) + 1, '\0');
  LRESULT got = SendMessageA(w->hwnd, CB_GETLBTEXT, static_cast<WPARAM>(index),
                             reinterpret_cast<LPARAM>(text.data()));
  text.resize(got < 0 ? 0 : static_cast<size_t>(got));
  return text;
}

void Win32Widgets::SelectItem(WindowHandle window, int index) {
  WidgetState* w = Get(window);
  if (!w) return;
  // An index out of range clears the selection: -1 to CB_SETCURSEL, or -1 to the tree.
  bool inRange = index >= 0 && index < ItemCount(window);
  if (w->widgetClass == WidgetClass::kComboBox)
    SendMessageA(w->hwnd, CB_SETCURSEL,
                 inRange ? static_cast<WPARAM>(index) : static_cast<WPARAM>(-1), 0);
  if (w->widgetClass == WidgetClass::kTreeView) {
    // Selecting from the program is not a user's choice: the page hears
    // of it only through ChooseItem.
    WidgetState* page = Get(w->parent);
    if (page) page->quietTree = true;
    SelectTreeItem(w->hwnd, inRange ? index : -1);
    // The flag is up only for this call, so a later click by the user notifies as usual.
    if (page) page->quietTree = false;
  }
}

int Win32Widgets::SelectedItem(WindowHandle window) const {
  const WidgetState* w = Get(window);
  if (!w) return -1;
  if (w->widgetClass == WidgetClass::kComboBox) {
    LRESULT index = SendMessageA(w->hwnd, CB_GETCURSEL, 0, 0);
    return index < 0 ? -1 : static_cast<int>(index);
  }
  if (w->widgetClass == WidgetClass::kTreeView) return SelectedTreeItem(w->hwnd);
  return -1;
}

void Win32Widgets::SetItemImage(WindowHandle window, int index, int image) {
  const WidgetState* w = Get(window);
  if (w && w->widgetClass == WidgetClass::kTreeView) SetTreeItemImage(w->hwnd, index, image);
}

int Win32Widgets::ItemImage(WindowHandle window, int index) const {
  const WidgetState* w = Get(window);
  if (!w || w->widgetClass != WidgetClass::kTreeView) return 0;
  return TreeItemImage(w->hwnd, index);
}

void Win32Widgets::SetRichText(WindowHandle window, const std::string& rtf) {
  const WidgetState* w = Get(window);
  if (!w) return;
  // Plain text, or a control that cannot read the document, shows it as
  // text.
  if (w->widgetClass != WidgetClass::kRichEdit || rtf.rfind("{\\rtf", 0) != 0 ||
      !StreamRichText(w->hwnd, rtf))
    SetText(window, rtf);
}

void Win32Widgets::SetPasswordChar(WindowHandle window, char mask) {
  const WidgetState* w = Get(window);
  if (!w || w->widgetClass != WidgetClass::kEdit) return;
  // The cast keeps characters above 127 from sign-extending into the WPARAM; 0 removes the mask.
  SendMessageA(w->hwnd, EM_SETPASSWORDCHAR, static_cast<unsigned char>(mask), 0);
  InvalidateRect(w->hwnd, nullptr, TRUE);
}

int Win32Widgets::TrackPopupMenu(WindowHandle owner, const std::vector<std::string>& items) {
  if (menuAnswerer_) {
    if (std::optional<int> chosen = menuAnswerer_(items))
      return *chosen >= 0 && *chosen <= static_cast<int>(items.size()) ? *chosen : 0;
  }
  HWND window = Hwnd(owner);
  HMENU menu = CreatePopupMenu();
  if (!menu) return 0;
  for (size_t i = 0; i < items.size(); ++i)
    AppendMenuA(menu, MF_STRING, static_cast<UINT_PTR>(i + 1), items[i].c_str());
  POINT cursor{};
  GetCursorPos(&cursor);
  // The menu opens where the mouse pointer is.
  int chosen = static_cast<int>(::TrackPopupMenu(menu, TPM_RETURNCMD | TPM_RIGHTBUTTON, cursor.x,
                                                 cursor.y, 0, window, nullptr));
  DestroyMenu(menu);
  return chosen;
}

void Win32Widgets::SetRange(WindowHandle window, int low, int high) {
  const WidgetState* w = Get(window);
  if (w && w->widgetClass == WidgetClass::kProgress)
    SendMessageA(w->hwnd, PBM_SETRANGE32, static_cast<WPARAM>(low), static_cast<LPARAM>(high));
}

void Win32Widgets::SetPosition(WindowHandle window, int position) {
  const WidgetState* w = Get(window);
  if (w && w->widgetClass == WidgetClass::kProgress)
    SendMessageA(w->hwnd, PBM_SETPOS, static_cast<WPARAM>(position), 0);
}

void Win32Widgets::Focus(WindowHandle window) {
  if (HWND hwnd = Hwnd(window)) SetFocus(hwnd);
}

WindowHandle Win32Widgets::FocusedWindow() const {
  // The edit inside a drop-down list belongs to the list.
  const WidgetState* w = table_.Owning(GetFocus());
  return w ? w->handle : kNoWindow;
}

void Win32Widgets::SendKey(WindowHandle page, int virtualKey) {
  const WidgetState* p = Get(page);
  if (!p || !p->isPage) return;
  // Where the keyboard would deliver it: the focused control of the page,
  // or the page itself.
  HWND focus = GetFocus();
  // Focus outside this page sends the key to the page window.
  HWND target = focus && (focus == p->hwnd || IsChild(p->hwnd, focus)) ? focus : p->hwnd;
  UINT scan = MapVirtualKeyA(static_cast<UINT>(virtualKey), MAPVK_VK_TO_VSC);
  // lParam holds a repeat count of 1 in the low word and the scan code from bit 16: a scan code of
  // 28 gives 0x001C0001. Posting lets it pass through the loop and PreTranslate like a typed key.
  PostMessageA(target, WM_KEYDOWN, static_cast<WPARAM>(virtualKey),
               static_cast<LPARAM>(1 | (scan << 16)));
}

bool Win32Widgets::PreTranslate(void* message) {
  MSG* msg = static_cast<MSG*>(message);
  // Only keyboard messages with a window are looked at.
  if (msg->message < WM_KEYFIRST || msg->message > WM_KEYLAST || !msg->hwnd) return false;
  HWND root = GetAncestor(msg->hwnd, GA_ROOT);
  // The root ancestor finds the page for keys that land on one of its controls.
  WidgetState* page = table_.ByHwnd(root);
  if (!page || !page->isPage || !page->events) return false;
  // The tooltip sees key messages so it can hide its tip.
  if (page->tooltip) SendMessageA(page->tooltip, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(msg));
  if (msg->message == WM_KEYDOWN && page->events->OnKeyDown(static_cast<int>(msg->wParam)))
    return true;  // the page may be gone now
  // The key handler may have destroyed the page; the message is then swallowed rather than
  // dispatched.
  if (!IsWindow(root)) return true;
  // IsDialogMessageA gives Tab, arrow and default-button navigation; true means it used the
  // message.
  return IsDialogMessageA(root, msg) != FALSE;
}

HWND Win32Widgets::TooltipOf(WidgetState& page) {
  if (!page.tooltip) {
    // Made once per page, on first use, with the page as owner so it goes away with the page.
    page.tooltip =
        CreateWindowExA(WS_EX_TOPMOST, TOOLTIPS_CLASSA, nullptr, WS_POPUP | TTS_ALWAYSTIP,
                        CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, page.hwnd,
                        nullptr, GetModuleHandleA(nullptr), nullptr);
  }
  return page.tooltip;
}

void Win32Widgets::AddTooltip(WindowHandle control, const std::string& text) {
  const WidgetState* c = Get(control);
  WidgetState* page = c ? Get(c->parent) : nullptr;
  if (!page) return;
  HWND tooltip = TooltipOf(*page);
  if (!tooltip) return;
  TOOLINFOA tool{};
  // The first version's size lets the structure be accepted by older common-controls libraries.
  tool.cbSize = TTTOOLINFOA_V1_SIZE;
  // The control's window itself is the tool, and TTF_SUBCLASS lets the tooltip watch that
  // control's mouse messages.
  tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
  tool.hwnd = page->hwnd;
  tool.uId = reinterpret_cast<UINT_PTR>(c->hwnd);
  tool.lpszText = const_cast<char*>(text.c_str());
  // Deleting first makes a second call replace the text rather than register the control twice.
  SendMessageA(tooltip, TTM_DELTOOLA, 0, reinterpret_cast<LPARAM>(&tool));
  SendMessageA(tooltip, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&tool));
}

void Win32Widgets::Click(WindowHandle control) {
  const WidgetState* c = Get(control);
  // A click happens only where a user could make one: on a visible, enabled button.
  if (!c || c->widgetClass != WidgetClass::kButton || !IsVisible(control) || !IsEnabled(control))
    return;
  const WidgetState* page = Get(c->parent);
  if (!page) return;
  HWND hwnd = c->hwnd, pageHwnd = page->hwnd;
  int id = c->id;
  // Focus moves first, as it would under a mouse click.
  SetFocus(hwnd);
  // What the button sends its page when the mouse lets go over it.
  SendMessageA(pageHwnd, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(hwnd));
}

void Win32Widgets::ChooseItem(WindowHandle control, int index) {
  // The quiet selection plus one explicit notification below means the page hears exactly one
  // change.
  SelectItem(control, index);
  const WidgetState* c = Get(control);
  const WidgetState* page = c ? Get(c->parent) : nullptr;
  if (!page) return;
  // The notification a user's choice gives (CBN_SELCHANGE for lists; the
  // page hears a tree's selection change the same way).
  SendMessageA(page->hwnd, WM_COMMAND, MAKEWPARAM(c->id, kNotifySelectionChange),
               reinterpret_cast<LPARAM>(c->hwnd));
}

Colour Win32Widgets::ButtonFaceColour() const {
  DWORD c = GetSysColor(COLOR_BTNFACE);
  return Colour{GetRValue(c), GetGValue(c), GetBValue(c)};
}

int Win32Widgets::CaptionHeight() const {
  return GetSystemMetrics(SM_CYCAPTION);
}

int Win32Widgets::RunDialog(const DialogSpec& layout) {
  std::string labels;
  // Buttons "Yes" and "No" give "Yes,No", so caption Setup and text "Go on?" make the prompt
  // "[Setup] Go on? [Yes,No]".
  for (const DialogButton& b : layout.buttons) labels += (labels.empty() ? "" : ",") + b.label;
  const std::string prompt = "[" + layout.caption + "] " + layout.text + " [" + labels + "]";
  if (dialogAnswerer_) {
    // A scripted run: the script's answer, or the default button for a
    // dialog it does not answer, as on the sim.
    std::optional<int> id = dialogAnswerer_(layout);
    // A scripted prompt goes to the prompt log, or to stderr when none is named.
    if (!LogPrompt(prompt)) std::fprintf(stderr, "%s\n", prompt.c_str());
    // The answer counts only if it is the id of one of the dialog's buttons; anything else, or no
    // answer, gives defaultId.
    for (const DialogButton& b : layout.buttons)
      if (id && b.id == *id) return *id;
    return layout.defaultId;
  }
  // Unscripted but logged: the default button is taken and nothing is shown.
  if (LogPrompt(prompt)) return layout.defaultId;
  // The active window owns the dialog, which is modal to it.
  HWND owner = GetActiveWindow();
  return RunModalDialog(layout, owner);
}

void Win32Widgets::PlaySoundFile(const std::string& path, bool loop) {
  // SND_ASYNC returns at once; SND_NODEFAULT plays nothing when the file is missing instead of the
  // system sound; SND_LOOP repeats it until another sound is played.
  DWORD flags = SND_ASYNC | SND_FILENAME | SND_NODEFAULT | (loop ? SND_LOOP : 0);
  PlaySoundA(path.c_str(), nullptr, flags);
}

bool Win32Widgets::Capture(WindowHandle window, const std::string& bmpPath) {
  HWND hwnd = Hwnd(window);
  // An unknown handle gives false without writing a file.
  return hwnd && CaptureWindow(hwnd, bmpPath);
}

}  // namespace platform::win32
