/*
 * Holds the window procedures of the two window classes the widgets use and registers those
 * classes. Each window finds its state through GWLP_USERDATA, set by AttachState. Until that
 * happens, messages take the default path. The page procedure passes control commands, tree
 * selection changes and close requests on to the page's events, and gives buttons their colours.
 * The drawn procedure paints through widget_paint and lets clicks pass through.
 */
#include "platform/win32/widget_windows.h"

#include <windows.h>
// The common-control header needs windows.h first.
#include <commctrl.h>

#include "platform/win32/widget_paint.h"
#include "platform/win32/widget_table.h"

namespace platform::win32 {

namespace {

WidgetState* StateOf(HWND hwnd) {
  return reinterpret_cast<WidgetState*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
}

// Buttons, radio buttons, check boxes and group boxes take the colours
// their page was given for them.
LRESULT ControlColours(const WidgetState& page, HDC dc, HWND control, bool* handled) {
  // Only buttons with a background colour are handled here. Any other control keeps the default
  // colours, because the caller then passes the message to DefWindowProc.
  const WidgetState* c = page.table.ByHwnd(control);
  *handled = c && c->widgetClass == WidgetClass::kButton && c->hasBackColour;
  if (!*handled) return 0;
  SetTextColor(dc, c->hasTextColour ? c->textColour : GetSysColor(COLOR_BTNTEXT));
  SetBkColor(dc, c->backColour);
  return reinterpret_cast<LRESULT>(c->backBrush);
}

LRESULT CALLBACK PageProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  WidgetState* page = StateOf(hwnd);
  if (!page) return DefWindowProcA(hwnd, message, wParam, lParam);
  switch (message) {
    case WM_COMMAND:
      // Only what controls send: menus and accelerators are not the page's.
      if (lParam != 0 && page->events) page->events->OnCommand(LOWORD(wParam), HIWORD(wParam));
      return 0;
    case WM_NOTIFY: {
      const NMHDR* header = reinterpret_cast<const NMHDR*>(lParam);
      // Both the ANSI and wide codes are accepted, so the change is caught whichever form the tree
      // sends. quietTree suppresses the event for selections made programmatically.
      if ((header->code == TVN_SELCHANGEDA || header->code == TVN_SELCHANGEDW) &&
          !page->quietTree && page->events)
        page->events->OnCommand(static_cast<int>(header->idFrom), kNotifySelectionChange);
      return 0;
    }
    case WM_CLOSE:
      // The page decides (it asks before cancelling the setup).
      if (page->events) page->events->OnClose();
      return 0;
    case WM_ERASEBKGND:
      // Erasing is skipped because WM_PAINT paints the whole background itself, which avoids a
      // flash of the class background.
      return 1;
    case WM_PAINT:
      PaintPage(*page);
      return 0;
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORSTATIC: {
      bool handled = false;
      LRESULT brush = ControlColours(*page, reinterpret_cast<HDC>(wParam),
                                     reinterpret_cast<HWND>(lParam), &handled);
      if (handled) return brush;
      break;
    }
    default:
      break;
  }
  return DefWindowProcA(hwnd, message, wParam, lParam);
}

LRESULT CALLBACK DrawnProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  WidgetState* control = StateOf(hwnd);
  switch (message) {
    case WM_NCHITTEST:
      // Like a static without the notify style: clicks go to what is beneath.
      return HTTRANSPARENT;
    case WM_ERASEBKGND:
      return 1;
    case WM_PAINT:
      if (!control) break;
      PaintDrawnControl(*control);
      return 0;
    case WM_SETTEXT: {
      // The text is stored by the default handler first. The repaint is then requested without
      // erasing, since this control draws its text itself.
      LRESULT result = DefWindowProcA(hwnd, message, wParam, lParam);
      InvalidateRect(hwnd, nullptr, FALSE);
      return result;
    }
    case WM_GETFONT:
      // Returns the state's font so other code that asks the control for its font gets the font it
      // draws with.
      return reinterpret_cast<LRESULT>(control ? control->font : nullptr);
    default:
      break;
  }
  return DefWindowProcA(hwnd, message, wParam, lParam);
}

}  // namespace

void RegisterWidgetClasses() {
  static bool registered = false;
  // A process-wide flag makes repeat calls return at once, so each class is registered only once.
  if (registered) return;
  registered = true;
  HINSTANCE instance = GetModuleHandleA(nullptr);
  WNDCLASSA page{};
  // Page windows receive double-click messages. Neither class has a background brush, because both
  // paint their whole area in WM_PAINT.
  page.style = CS_DBLCLKS;
  page.lpfnWndProc = PageProc;
  page.hInstance = instance;
  page.hCursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
  page.lpszClassName = kPageClass;
  RegisterClassA(&page);
  WNDCLASSA drawn{};
  drawn.lpfnWndProc = DrawnProc;
  drawn.hInstance = instance;
  drawn.hCursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
  drawn.lpszClassName = kDrawnClass;
  RegisterClassA(&drawn);
}

void AttachState(HWND hwnd, void* state) {
  SetWindowLongPtrA(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(state));
}

}  // namespace platform::win32
