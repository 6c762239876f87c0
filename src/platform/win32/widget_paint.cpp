/*
 * Paints pages and self-drawn controls. A drawn control is composed in a memory bitmap and then
 * blitted in one step. When it does not cover itself, the bitmap first receives an underlay: the
 * page background plus every visible drawn sibling lower in the z-order that overlaps it, each
 * drawn at its own offset. DrawBody then adds the control's own content. DrawUnderlay relies on
 * the shared widget table to find the page and the siblings.
 */
#include "platform/win32/widget_paint.h"

#include <string>
#include <vector>

#include "platform/win32/builtin_icons.h"

namespace platform::win32 {

namespace {

constexpr int kIconSize = 32;

// A state without its own brush falls back to the system button-face colour.
void FillWith(HDC dc, const RECT& rc, const WidgetState& w) {
  FillRect(dc, &rc, w.backBrush ? w.backBrush : GetSysColorBrush(COLOR_BTNFACE));
}

std::string TextOf(HWND hwnd) {
  int length = GetWindowTextLengthA(hwnd);
  std::string text(static_cast<size_t>(length > 0 ? length : 0) + 1, '\0');
  int got = GetWindowTextA(hwnd, text.data(), static_cast<int>(text.size()));
  text.resize(static_cast<size_t>(got > 0 ? got : 0));
  return text;
}

// The control's own content over whatever lies beneath it.
void DrawBody(const WidgetState& w, HDC dc, RECT rc) {
  // Exactly one kind of content is drawn, checked in this order: etched frame, animation surface,
  // built-in icon, picture, then text.
  if (w.etched) {
    DrawEdge(dc, &rc, EDGE_ETCHED, BF_RECT);
    return;
  }
  if (w.surface) {
    w.surface->CopyTo(dc);
    return;
  }
  if (w.icon >= 0) {
    FillWith(dc, rc, w);
    DrawBuiltinIcon(dc, w.icon, 0, 0);
    return;
  }
  if (w.picture) {
    // Transparent parts of the picture show the control's colour.
    RECT area{0, 0, w.picture->width(), w.picture->height()};
    // Only the picture's own area is filled, not the whole control.
    if (w.fill) FillWith(dc, area, w);
    w.picture->Render(dc, 0, 0, w.picture->width(), w.picture->height());
    return;
  }
  if (w.fill) FillWith(dc, rc, w);
  std::string text = TextOf(w.hwnd);
  if (text.empty()) return;
  HGDIOBJ font = w.font ? static_cast<HGDIOBJ>(w.font) : GetStockObject(DEFAULT_GUI_FONT);
  HGDIOBJ old = SelectObject(dc, font);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, w.textColour);
  // The text is drawn into the whole client rectangle with the control's stored DrawText flags.
  DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &rc, w.drawFlags);
  SelectObject(dc, old);
}

POINT OriginIn(HWND child, HWND page) {
  POINT origin{0, 0};
  MapWindowPoints(child, page, &origin, 1);
  return origin;
}

// The page background and, bottom first, every visible drawn control that
// lies beneath this one and overlaps it.
void DrawUnderlay(const WidgetState& w, HDC dc, const RECT& rc) {
  // A control whose page is not in the table gets a plain button-face background.
  const WidgetState* page = w.table.Get(w.parent);
  if (!page) {
    FillRect(dc, &rc, GetSysColorBrush(COLOR_BTNFACE));
    return;
  }
  POINT origin = OriginIn(w.hwnd, page->hwnd);
  RECT mine;
  GetWindowRect(w.hwnd, &mine);
  std::vector<const WidgetState*> beneath;
  // GW_HWNDNEXT goes down the z-order, so this walk visits only siblings beneath the control. Only
  // drawn (static) controls from the table are kept.
  for (HWND s = GetWindow(w.hwnd, GW_HWNDNEXT); s; s = GetWindow(s, GW_HWNDNEXT)) {
    const WidgetState* sibling = w.table.ByHwnd(s);
    RECT theirs, overlap;
    if (!sibling || sibling->widgetClass != WidgetClass::kStatic || !IsWindowVisible(s)) continue;
    GetWindowRect(s, &theirs);
    if (IntersectRect(&overlap, &mine, &theirs)) beneath.push_back(sibling);
  }
  POINT saved;
  // Shifting the viewport by the control's offset in the page lets the page paint in page
  // coordinates while landing at the control's position.
  SetViewportOrgEx(dc, -origin.x, -origin.y, &saved);
  PaintPageBackground(*page, dc);
  // The walk went top to bottom, so drawing in reverse puts the lowest sibling first.
  for (auto it = beneath.rbegin(); it != beneath.rend(); ++it) {
    POINT at = OriginIn((*it)->hwnd, page->hwnd);
    RECT client;
    GetClientRect((*it)->hwnd, &client);
    // Each sibling's origin is placed relative to this control, so its body lands where it sits on
    // the page.
    SetViewportOrgEx(dc, at.x - origin.x, at.y - origin.y, nullptr);
    DrawBody(**it, dc, client);
  }
  SetViewportOrgEx(dc, saved.x, saved.y, nullptr);
}

}  // namespace

void PaintPageBackground(const WidgetState& page, HDC dc) {
  RECT client;
  GetClientRect(page.hwnd, &client);
  FillWith(dc, client, page);
  if (page.picture) {
    RECT outer;
    GetWindowRect(page.hwnd, &outer);
    page.picture->Render(dc, 0, 0, outer.right - outer.left, outer.bottom - outer.top);
  }
}

void PaintPage(const WidgetState& page) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(page.hwnd, &ps);
  PaintPageBackground(page, dc);
  EndPaint(page.hwnd, &ps);
}

void PaintDrawnControl(const WidgetState& w) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(w.hwnd, &ps);
  RECT rc;
  GetClientRect(w.hwnd, &rc);
  // The bitmap is at least 1×1, so a zero-sized control still gets a valid bitmap to select and
  // blit.
  int width = rc.right > 0 ? rc.right : 1, height = rc.bottom > 0 ? rc.bottom : 1;
  // Drawn off screen first, so that the layers never flicker.
  HDC memory = CreateCompatibleDC(dc);
  HBITMAP bitmap = CreateCompatibleBitmap(dc, width, height);
  HGDIOBJ old = SelectObject(memory, bitmap);
  // Fill and icon controls without a picture or frame paint their whole rectangle, and so does a
  // surface. Every other control needs what lies beneath it first.
  bool covered = ((w.fill || w.icon >= 0) && !w.picture && !w.etched) || w.surface;
  if (covered)
    FillWith(memory, rc, w);
  else
    DrawUnderlay(w, memory, rc);
  DrawBody(w, memory, rc);
  BitBlt(dc, 0, 0, width, height, memory, 0, 0, SRCCOPY);
  SelectObject(memory, old);
  DeleteObject(bitmap);
  DeleteDC(memory);
  EndPaint(w.hwnd, &ps);
}

}  // namespace platform::win32
