/*
 * Keeps every page and control as a SimWidget model in a map keyed by handle, with handles taken
 * from a counter that starts at 1 and only grows. Controls point to their page through parent, and
 * only pages hold WidgetEvents, so Click, ChooseItem and SendKey report through the page's events.
 * Setters do nothing for an unknown handle, and getters return a default for one. Menus, sounds,
 * dialogs, keys and surface operations are logged in order for reading back. RunDialog uses the
 * dialog answerer first and otherwise turns the dialog into a SimUi prompt.
 */
#include "platform/sim/sim_widgets.h"

#include <cstdio>
#include <fstream>
#include <sstream>

#include "platform/sim/picture_header.h"
#include "platform/sim/rtf_text.h"

namespace platform::sim {

namespace {

// Enough of a picture file for any header the loader reads.

std::string ColourText(Colour c) {
  // Decimal red, green and blue joined by commas; for example {255, 0, 0} gives "255,0,0".
  return std::to_string(c.red) + "," + std::to_string(c.green) + "," + std::to_string(c.blue);
}

const char* ClassName(WidgetClass c) {
  switch (c) {
    case WidgetClass::kButton:
      return "Button";
    case WidgetClass::kStatic:
      return "Static";
    case WidgetClass::kEdit:
      return "Edit";
    case WidgetClass::kComboBox:
      return "ComboBox";
    case WidgetClass::kProgress:
      return "Progress";
    case WidgetClass::kTreeView:
      return "TreeView";
    case WidgetClass::kRichEdit:
      return "RichEdit";
  }
  // Reached only for a value outside the listed classes.
  return "?";
}

}  // namespace

SimWidget* SimWidgets::Get(WindowHandle window) {
  auto it = widgets_.find(window);
  // The pointer refers to the map entry, which stays put when other windows are added and is valid
  // until this window is destroyed.
  return it == widgets_.end() ? nullptr : &it->second;
}

const SimWidget* SimWidgets::Get(WindowHandle window) const {
  auto it = widgets_.find(window);
  return it == widgets_.end() ? nullptr : &it->second;
}

const SimWidget* SimWidgets::Find(WindowHandle window) const {
  return Get(window);
}

WindowHandle SimWidgets::CreatePage(const PageWindowSpec& layout, WidgetEvents* events) {
  SimWidget w;
  w.handle = next_++;
  w.events = events;
  w.isPage = true;
  w.rect = layout.rect;
  // A page starts hidden whatever its spec says: the visible bit is cleared from the stored style
  // and visible stays false until Show.
  w.style = layout.style & ~static_cast<uint32_t>(kWsVisible);
  w.exStyle = layout.exStyle;
  w.text = layout.caption;
  widgets_[w.handle] = w;
  return w.handle;
}

WindowHandle SimWidgets::CreateControl(WindowHandle page, const ControlSpec& layout) {
  const SimWidget* parent = Get(page);
  // Controls can only go on a page, so there is never a control inside a control.
  if (!parent || !parent->isPage) return kNoWindow;
  SimWidget w;
  w.handle = next_++;
  w.parent = page;
  w.widgetClass = layout.widgetClass;
  w.id = layout.id;
  w.rect = layout.rect;
  w.style = layout.style;
  w.exStyle = layout.exStyle;
  w.text = layout.text;
  // For controls, visibility follows the spec's visible bit; Style later reports that bit from
  // visible, not from the stored style.
  w.visible = (layout.style & kWsVisible) != 0;
  // The button-face colour is taken at creation, so a later SetButtonFaceColour leaves existing
  // controls as they are.
  w.backColour = buttonFace_;
  widgets_[w.handle] = w;
  return w.handle;
}

void SimWidgets::Destroy(WindowHandle window) {
  const SimWidget* w = Get(window);
  if (!w) return;
  if (w->isPage) {
    // One pass removes the page's controls; erase returns the next iterator, so the loop never
    // reads an erased entry.
    for (auto it = widgets_.begin(); it != widgets_.end();) {
      if (it->second.parent == window) {
        // A focused control that is destroyed leaves nothing focused.
        if (focus_ == it->first) focus_ = kNoWindow;
        it = widgets_.erase(it);
      } else {
        ++it;
      }
    }
  }
  if (focus_ == window) focus_ = kNoWindow;
  widgets_.erase(window);
}

void SimWidgets::SetText(WindowHandle window, const std::string& text) {
  if (SimWidget* w = Get(window)) {
    w->text = text;
    // Plain text drops any rich document kept before.
    w->richText = false;
    w->document.clear();
  }
}

std::string SimWidgets::Text(WindowHandle window) const {
  const SimWidget* w = Get(window);
  return w ? w->text : std::string();
}

void SimWidgets::SetFont(WindowHandle window, const FontSpec& font) {
  if (SimWidget* w = Get(window)) w->font = font;
}

void SimWidgets::SetTextColour(WindowHandle window, Colour colour) {
  if (SimWidget* w = Get(window)) w->textColour = colour;
}

void SimWidgets::SetBackColour(WindowHandle window, Colour colour, bool fill) {
  if (SimWidget* w = Get(window)) {
    w->backColour = colour;
    w->fill = fill;
  }
}

void SimWidgets::SetDrawFlags(WindowHandle window, uint32_t flags) {
  if (SimWidget* w = Get(window)) w->drawFlags = flags;
}

void SimWidgets::SetEtchedEdge(WindowHandle window) {
  if (SimWidget* w = Get(window)) w->etched = true;
}

void SimWidgets::SetStyle(WindowHandle window, uint32_t style, uint32_t exStyle) {
  if (SimWidget* w = Get(window)) {
    w->style = style;
    w->exStyle = exStyle;
    // A page's visibility changes only through Show, never through its style.
    if (!w->isPage) w->visible = (style & kWsVisible) != 0;
  }
}

uint32_t SimWidgets::Style(WindowHandle window) const {
  const SimWidget* w = Get(window);
  if (!w) return 0;
  // The visible bit is rebuilt from visible; a page created with the bit reports it only after
  // Show.
  uint32_t style = w->style & ~static_cast<uint32_t>(kWsVisible);
  return w->visible ? style | kWsVisible : style;
}

uint32_t SimWidgets::ExStyle(WindowHandle window) const {
  const SimWidget* w = Get(window);
  return w ? w->exStyle : 0;
}

void SimWidgets::Move(WindowHandle window, const Rect& rect) {
  if (SimWidget* w = Get(window)) w->rect = rect;
}

Rect SimWidgets::Bounds(WindowHandle window) const {
  const SimWidget* w = Get(window);
  return w ? w->rect : Rect{};
}

void SimWidgets::Show(WindowHandle window, int command) {
  SimWidget* w = Get(window);
  if (!w) return;
  // Any command other than hide shows the window; a minimise shows it and also sets minimized.
  w->visible = command != kSwHide;
  w->minimized = command == kSwMinimize;
}

bool SimWidgets::IsVisible(WindowHandle window) const {
  const SimWidget* w = Get(window);
  return w && w->visible;
}

void SimWidgets::Enable(WindowHandle window, bool enabled) {
  if (SimWidget* w = Get(window)) w->enabled = enabled;
}

bool SimWidgets::IsEnabled(WindowHandle window) const {
  const SimWidget* w = Get(window);
  return w && w->enabled;
}

void SimWidgets::SetCheck(WindowHandle window, int state) {
  if (SimWidget* w = Get(window)) w->check = state;
}

int SimWidgets::Check(WindowHandle window) const {
  const SimWidget* w = Get(window);
  return w ? w->check : kUnchecked;
}

void SimWidgets::Invalidate(WindowHandle window) {
  // Only counts the requests; nothing is drawn.
  if (SimWidget* w = Get(window)) ++w->invalidations;
}

bool SimWidgets::SetPicture(WindowHandle window, const std::string& path, PictureSize* size) {
  SimWidget* w = Get(window);
  if (!w) return false;
  // The old picture is cleared first, so a failed read leaves the window with no picture and the
  // caller's size untouched.
  w->picture.clear();
  w->pictureSize = {};
  PictureSize decoded;
  if (!ReadPictureFileSize(files_, path, &decoded)) return false;
  w->picture = path;
  w->pictureSize = decoded;
  if (size) *size = decoded;
  return true;
}

void SimWidgets::ClearPicture(WindowHandle window) {
  if (SimWidget* w = Get(window)) {
    w->picture.clear();
    w->pictureSize = {};
  }
}

namespace {

std::string AreaText(const Rect& r) {
  // Left and top, then width by height; left 10, top 20, width 100 and height 50 give "10,20
  // 100x50".
  return std::to_string(r.left) + "," + std::to_string(r.top) + " " + std::to_string(r.Width()) +
         "x" + std::to_string(r.Height());
}

}  // namespace

bool SimWidgets::PrepareSurface(WindowHandle window, int width, int height, Colour fill) {
  SimWidget* w = Get(window);
  // A zero or negative size leaves any existing surface and its log unchanged.
  if (!w || width <= 0 || height <= 0) return false;
  w->surface = {width, height};
  w->surfaceLog.clear();
  // The first fill becomes the first log entry, "fill 0,0 WxH R,G,B".
  FillSurface(window, Rect{0, 0, width, height}, fill);
  return true;
}

bool SimWidgets::DecodePicture(const std::string& bytes, PictureSize* size) {
  PictureSize decoded;
  if (!ReadPictureSize(bytes, &decoded)) return false;
  if (size) *size = decoded;
  return true;
}

bool SimWidgets::DrawOnSurface(WindowHandle window, const std::string& bytes, const Rect& at) {
  SimWidget* w = Get(window);
  // Width 0 means no surface was prepared; the bytes are only checked for a readable picture size,
  // and only the area is logged.
  if (!w || w->surface.width == 0 || !DecodePicture(bytes, nullptr)) return false;
  w->surfaceLog.push_back("draw " + AreaText(at));
  return true;
}

void SimWidgets::FillSurface(WindowHandle window, const Rect& area, Colour c) {
  SimWidget* w = Get(window);
  if (!w || w->surface.width == 0) return;
  w->surfaceLog.push_back("fill " + AreaText(area) + " " + std::to_string(c.red) + "," +
                          std::to_string(c.green) + "," + std::to_string(c.blue));
}

void SimWidgets::SaveSurfaceArea(WindowHandle window, const Rect& area) {
  SimWidget* w = Get(window);
  if (!w || w->surface.width == 0) return;
  // Only one area is kept, so a later save replaces it; Restore logs the last saved area, or an
  // empty Rect when nothing was saved.
  w->savedArea = area;
  w->surfaceLog.push_back("save " + AreaText(area));
}

void SimWidgets::RestoreSurfaceArea(WindowHandle window) {
  SimWidget* w = Get(window);
  if (!w || w->surface.width == 0) return;
  w->surfaceLog.push_back("restore " + AreaText(w->savedArea));
}

void SimWidgets::SetIcon(WindowHandle window, int builtinIcon) {
  if (SimWidget* w = Get(window)) w->icon = builtinIcon;
}

int SimWidgets::AddItem(WindowHandle window, const std::string& text) {
  SimWidget* w = Get(window);
  if (!w) return -1;
  w->items.push_back(text);
  // Images stay parallel to items; a new item gets image 0.
  w->itemImages.push_back(0);
  return static_cast<int>(w->items.size()) - 1;
}

void SimWidgets::SetItemImage(WindowHandle window, int index, int image) {
  SimWidget* w = Get(window);
  // An index outside the items is ignored, as ItemImage returns 0 for one.
  if (!w || index < 0 || index >= static_cast<int>(w->itemImages.size())) return;
  w->itemImages[static_cast<size_t>(index)] = image;
}

int SimWidgets::ItemImage(WindowHandle window, int index) const {
  const SimWidget* w = Get(window);
  if (!w || index < 0 || index >= static_cast<int>(w->itemImages.size())) return 0;
  return w->itemImages[static_cast<size_t>(index)];
}

void SimWidgets::SetRichText(WindowHandle window, const std::string& rtf) {
  SimWidget* w = Get(window);
  if (!w) return;
  // A rich-edit control reads the document; other controls show it as text.
  if (w->widgetClass != WidgetClass::kRichEdit || rtf.rfind("{\\rtf", 0) != 0) {
    SetText(window, rtf);
    return;
  }
  SetText(window, RichTextToPlain(rtf));
  // Set after SetText, because SetText clears both.
  w->richText = true;
  w->document = rtf;
}

void SimWidgets::SetPasswordChar(WindowHandle window, char mask) {
  if (SimWidget* w = Get(window)) w->passwordChar = mask;
}

int SimWidgets::TrackPopupMenu(WindowHandle, const std::vector<std::string>& items) {
  std::string joined;
  // Items are joined by "|"; for example "Open" and "Exit" give "Open|Exit".
  for (const std::string& item : items) joined += (joined.empty() ? "" : "|") + item;
  menus_.push_back(joined);
  std::fprintf(stderr, "[menu] %s\n", joined.c_str());
  std::optional<int> chosen = menuAnswerer_ ? menuAnswerer_(items) : std::nullopt;
  // Nobody there to choose: the menu closes without a command.
  if (!chosen || *chosen < 1 || *chosen > static_cast<int>(items.size())) return 0;
  return *chosen;
}

void SimWidgets::ClearItems(WindowHandle window) {
  if (SimWidget* w = Get(window)) {
    w->items.clear();
    w->itemImages.clear();
    // Emptying the list also clears the selection.
    w->selected = -1;
  }
}

int SimWidgets::ItemCount(WindowHandle window) const {
  const SimWidget* w = Get(window);
  return w ? static_cast<int>(w->items.size()) : 0;
}

std::string SimWidgets::ItemText(WindowHandle window, int index) const {
  const SimWidget* w = Get(window);
  if (!w || index < 0 || index >= static_cast<int>(w->items.size())) return {};
  return w->items[static_cast<size_t>(index)];
}

void SimWidgets::SelectItem(WindowHandle window, int index) {
  SimWidget* w = Get(window);
  if (!w) return;
  // An index outside the items clears the selection to -1, and a combo box's text becomes empty.
  w->selected = index >= 0 && index < static_cast<int>(w->items.size()) ? index : -1;
  // A drop-down list shows its selection as its text.
  if (w->widgetClass == WidgetClass::kComboBox)
    w->text = w->selected >= 0 ? w->items[static_cast<size_t>(w->selected)] : std::string();
}

int SimWidgets::SelectedItem(WindowHandle window) const {
  const SimWidget* w = Get(window);
  return w ? w->selected : -1;
}

void SimWidgets::SetRange(WindowHandle window, int low, int high) {
  if (SimWidget* w = Get(window)) {
    w->rangeLow = low;
    w->rangeHigh = high;
  }
}

void SimWidgets::SetPosition(WindowHandle window, int position) {
  if (SimWidget* w = Get(window)) w->position = position;
}

void SimWidgets::Focus(WindowHandle window) {
  // An unknown handle leaves the focus where it was.
  if (Get(window)) focus_ = window;
}

void SimWidgets::TabToNext(WindowHandle page) {
  std::vector<WindowHandle> stops;
  // Tab stops come in handle order, which is creation order, and only visible, enabled controls of
  // this page with the tab-stop style count.
  for (const auto& [handle, w] : widgets_)
    if (w.parent == page && w.visible && w.enabled && (w.style & kWsTabStop))
      stops.push_back(handle);
  if (stops.empty()) return;
  for (WindowHandle h : stops)
    if (h > focus_ && Get(focus_) && Get(focus_)->parent == page) {
      focus_ = h;
      return;
    }
  focus_ = stops.front();  // wraps around, or enters the page
}

void SimWidgets::SendKey(WindowHandle page, int virtualKey) {
  const SimWidget* w = Get(page);
  if (!w || !w->isPage) return;
  sentKeys_.push_back(virtualKey);
  WidgetEvents* events = w->events;
  if (events && events->OnKeyDown(virtualKey)) return;  // the page may be gone now
  // Tab moves the focus only when the page's handler did not take the key.
  if (virtualKey == kVkTab) TabToNext(page);
}

void SimWidgets::AddTooltip(WindowHandle control, const std::string& text) {
  if (SimWidget* w = Get(control)) w->tooltip = text;
}

void SimWidgets::Click(WindowHandle control) {
  const SimWidget* w = Get(control);
  // A hidden or disabled control ignores the click and keeps its focus as it was.
  if (!w || !w->visible || !w->enabled) return;
  const SimWidget* page = Get(w->parent);
  // Only buttons notify their page of clicks.
  if (!page || !page->events || w->widgetClass != WidgetClass::kButton) return;
  WidgetEvents* events = page->events;
  // The id is copied out first, so nothing reads the model once OnCommand runs, as the handler may
  // change or destroy widgets.
  int id = w->id;
  // Focus moves to the button before its page hears of the click.
  focus_ = control;
  events->OnCommand(id, kNotifyClicked);
}

void SimWidgets::ChooseItem(WindowHandle control, int index) {
  // The page is told of the change even when the index was out of range and the selection was
  // cleared, and for any class of control.
  SelectItem(control, index);
  const SimWidget* w = Get(control);
  if (!w) return;
  const SimWidget* page = Get(w->parent);
  if (page && page->events) page->events->OnCommand(w->id, kNotifySelectionChange);
}

int SimWidgets::RunDialog(const DialogSpec& layout) {
  std::string labels;
  for (const DialogButton& b : layout.buttons) labels += (labels.empty() ? "" : ",") + b.label;
  // Every dialog is logged before it is answered, scripted or not.
  dialogs_.push_back(layout.caption + "|" + layout.text + "|" + labels);
  if (dialogAnswerer_) {
    std::optional<int> id = dialogAnswerer_(layout);
    if (id) {
      for (const DialogButton& b : layout.buttons)
        if (b.id == *id) return *id;
    }
  }
  // Shown as a message box with the equivalent buttons.
  unsigned type = kMbOk;
  bool ok = false, cancel = false, retry = false, ignore = false;
  for (const DialogButton& b : layout.buttons) {
    ok |= b.boxAnswer == kIdOk;
    cancel |= b.boxAnswer == kIdCancel;
    retry |= b.boxAnswer == kIdRetry;
    ignore |= b.boxAnswer == kIdIgnore;
  }
  // Any retry or ignore button gives abort/retry/ignore, OK with Cancel gives OK/Cancel, and
  // anything else gives a lone OK.
  if (retry || ignore)
    type = kMbAbortRetryIgnore;
  else if (ok && cancel)
    type = kMbOkCancel;
  int defaultAnswer = kIdOk;
  for (const DialogButton& b : layout.buttons)
    if (b.id == layout.defaultId) defaultAnswer = b.boxAnswer;
  // The button labels follow the text in brackets; for example "Save?" with Yes and No becomes
  // "Save? [Yes,No]".
  int answer = ui_.Prompt(layout.caption, layout.text + " [" + labels + "]", type, defaultAnswer);
  // Abort is read as cancel, so a button whose box answer is kIdCancel matches it.
  if (answer == kIdAbort) answer = kIdCancel;
  for (const DialogButton& b : layout.buttons)
    if (b.boxAnswer == answer) return b.id;
  // With no matching button, a nonzero cancelId is used, and defaultId otherwise.
  return layout.cancelId ? layout.cancelId : layout.defaultId;
}

void SimWidgets::PlaySoundFile(const std::string& path, bool loop) {
  // Sounds are only recorded; nothing is played.
  sounds_.push_back((loop ? "loop " : "once ") + path);
}

WindowHandle SimWidgets::ControlById(WindowHandle page, int id) const {
  for (const auto& [handle, w] : widgets_)
    if (w.parent == page && w.id == id) return handle;
  return kNoWindow;
}

std::vector<WindowHandle> SimWidgets::Pages() const {
  std::vector<WindowHandle> pages;
  for (const auto& [handle, w] : widgets_)
    if (w.isPage) pages.push_back(handle);
  return pages;
}

std::string SimWidgets::Describe(WindowHandle window) const {
  const SimWidget* w = Get(window);
  if (!w) return "(no window)";
  std::ostringstream out;
  // The style and extended style are printed in hex, then the stream goes back to decimal for the
  // rest.
  out << (w->isPage ? "Page" : ClassName(w->widgetClass)) << " id=" << w->id << " rect=("
      << w->rect.left << "," << w->rect.top << "," << w->rect.right << "," << w->rect.bottom
      << ") text=\"" << w->text << "\" style=0x" << std::hex << w->style << " ex=0x" << w->exStyle
      << std::dec << " text-colour=" << ColourText(w->textColour)
      << " back=" << ColourText(w->backColour) << (w->fill ? " filled" : "")
      << " draw=" << w->drawFlags << (w->etched ? " etched" : "");
  if (w->font)
    out << " font=" << w->font->face << "/" << w->font->points << (w->font->bold ? "/bold" : "")
        << (w->font->italic ? "/italic" : "") << (w->font->underline ? "/underline" : "");
  if (!w->picture.empty())
    out << " picture=" << w->picture << " " << w->pictureSize.width << "x" << w->pictureSize.height;
  // The icon is printed only when one is set; -1 means none.
  if (w->icon >= 0) out << " icon=" << w->icon;
  if (!w->items.empty()) out << " items=" << w->items.size() << " selected=" << w->selected;
  return out.str();
}

}  // namespace platform::sim
