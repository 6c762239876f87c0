/*
 * Runs a modal message dialog without a dialog template. RunModalDialog measures the wrapped text,
 * sizes and centres a popup window of its own class and adds right-aligned push buttons. It then
 * disables an enabled owner and pumps messages itself until a button, Enter, Escape or a close
 * ends the run. DialogProc reaches the stack-held DialogRun through the window's user data, and
 * End keeps only the first answer. A WM_QUIT met in the loop is posted again.
 */
#include "platform/win32/modal_dialog.h"

#include "platform/win32/builtin_icons.h"
#include "platform/win32/widget_fonts.h"

namespace platform::win32 {

namespace {

constexpr char kDialogClass[] = "QuillonDialog";
constexpr int kMargin = 14, kIconSize = 32, kTextWidth = 300;
constexpr int kButtonWidth = 82, kButtonHeight = 24, kButtonGap = 8;

struct DialogRun {
  const DialogSpec* layout = nullptr;
  HFONT font = nullptr;
  RECT textRect{};
  int result = 0;
  bool done = false;
};

DialogRun* RunOf(HWND hwnd) {
  return reinterpret_cast<DialogRun*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
}

void End(DialogRun* run, int id) {
  // Only the first ending counts, so a later click or key in the same turn cannot change the
  // answer.
  if (run->done) return;
  run->result = id;
  run->done = true;
}

void Paint(HWND hwnd, const DialogRun& run) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(hwnd, &ps);
  RECT client;
  GetClientRect(hwnd, &client);
  // The whole background is painted here, because WM_ERASEBKGND returns 1 without erasing.
  FillRect(dc, &client, GetSysColorBrush(COLOR_BTNFACE));
  DrawBuiltinIcon(dc, run.layout->icon, kMargin, kMargin);
  HGDIOBJ old = SelectObject(dc, run.font);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
  RECT text = run.textRect;
  DrawTextA(dc, run.layout->text.c_str(), -1, &text, DT_WORDBREAK | DT_NOPREFIX);
  SelectObject(dc, old);
  EndPaint(hwnd, &ps);
}

LRESULT CALLBACK DialogProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  // Messages that arrive before SetWindowLongPtrA stores the run, such as the creation messages,
  // and after it is cleared go straight to DefWindowProcA.
  DialogRun* run = RunOf(hwnd);
  if (run) {
    switch (message) {
      case WM_COMMAND:
        // A non-zero lParam means the command came from a control rather than a menu or
        // accelerator; LOWORD is the button id passed as its HMENU.
        if (lParam != 0 && HIWORD(wParam) == BN_CLICKED) End(run, LOWORD(wParam));
        return 0;
      case WM_CLOSE:
        // With no cancel id, closing the window does nothing, so a button must be pressed.
        if (run->layout->cancelId) End(run, run->layout->cancelId);
        return 0;
      case WM_ERASEBKGND:
        return 1;
      case WM_PAINT:
        Paint(hwnd, *run);
        return 0;
      default:
        break;
    }
  }
  return DefWindowProcA(hwnd, message, wParam, lParam);
}

void RegisterDialogClass() {
  static bool registered = false;
  if (registered) return;
  registered = true;
  WNDCLASSA wc{};
  wc.lpfnWndProc = DialogProc;
  wc.hInstance = GetModuleHandleA(nullptr);
  wc.hCursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
  wc.lpszClassName = kDialogClass;
  RegisterClassA(&wc);
}

// The text's height when wrapped to the dialog's text width.
int TextHeight(HFONT font, const std::string& text) {
  HDC screen = GetDC(nullptr);
  HGDIOBJ old = SelectObject(screen, font);
  // Height 0 with DT_CALCRECT: DrawTextA draws nothing and sets bottom to the text's height when
  // wrapped at 300 pixels.
  RECT measure{0, 0, kTextWidth, 0};
  DrawTextA(screen, text.c_str(), -1, &measure, DT_WORDBREAK | DT_NOPREFIX | DT_CALCRECT);
  SelectObject(screen, old);
  ReleaseDC(nullptr, screen);
  return measure.bottom;
}

}  // namespace

int RunModalDialog(const DialogSpec& layout, HWND owner) {
  RegisterDialogClass();
  DialogRun run;
  run.layout = &layout;
  run.font = MakeFont(FontSpec{"MS Shell Dlg", 8, false, false, false});
  int textHeight = TextHeight(run.font, layout.text);
  int top = kMargin;
  run.textRect = {kMargin * 2 + kIconSize, top, kMargin * 2 + kIconSize + kTextWidth,
                  top + textHeight};
  // The body is as tall as the taller of text and icon; e.g. text 52 pixels high puts the buttons
  // at 14 + 52 + 14 = 80 and makes the client 80 + 24 + 14 = 118 high.
  int bodyHeight = textHeight > kIconSize ? textHeight : kIconSize;
  int clientWidth = kMargin * 3 + kIconSize + kTextWidth;
  int buttonsTop = top + bodyHeight + kMargin;
  int clientHeight = buttonsTop + kButtonHeight + kMargin;

  DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
  RECT outer{0, 0, clientWidth, clientHeight};
  AdjustWindowRectEx(&outer, style, FALSE, WS_EX_DLGMODALFRAME);
  int width = outer.right - outer.left, height = outer.bottom - outer.top;
  int left = (GetSystemMetrics(SM_CXSCREEN) - width) / 2;
  int screenTop = (GetSystemMetrics(SM_CYSCREEN) - height) / 2;
  HWND dialog =
      CreateWindowExA(WS_EX_DLGMODALFRAME, kDialogClass, layout.caption.c_str(), style, left,
                      screenTop, width, height, owner, nullptr, GetModuleHandleA(nullptr), nullptr);
  if (!dialog) {
    DeleteObject(run.font);
    return layout.cancelId ? layout.cancelId : layout.defaultId;
  }
  SetWindowLongPtrA(dialog, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&run));

  // The buttons, right-aligned in the order given.
  int count = static_cast<int>(layout.buttons.size());
  // E.g. two buttons in the 374-pixel client start at x = 374 - 14 - 164 - 8 = 188, and the second
  // ends at 360, one margin from the edge.
  int x = clientWidth - kMargin - count * kButtonWidth - (count > 0 ? count - 1 : 0) * kButtonGap;
  HWND focus = nullptr;
  for (const DialogButton& b : layout.buttons) {
    DWORD buttonStyle = WS_CHILD | WS_VISIBLE | WS_TABSTOP |
                        (b.id == layout.defaultId ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON);
    HWND button =
        CreateWindowExA(0, "BUTTON", b.label.c_str(), buttonStyle, x, buttonsTop, kButtonWidth,
                        kButtonHeight, dialog, reinterpret_cast<HMENU>(static_cast<INT_PTR>(b.id)),
                        GetModuleHandleA(nullptr), nullptr);
    SendMessageA(button, WM_SETFONT, reinterpret_cast<WPARAM>(run.font), FALSE);
    // Focus goes to the default button, or else to the first button made.
    if (b.id == layout.defaultId || !focus) focus = button;
    x += kButtonWidth + kButtonGap;
  }

  bool ownerWasEnabled = owner && IsWindowEnabled(owner);
  if (ownerWasEnabled) EnableWindow(owner, FALSE);
  ShowWindow(dialog, SW_SHOW);
  if (focus) SetFocus(focus);

  MSG msg;
  bool quit = false;
  int quitCode = 0;
  while (!run.done) {
    if (GetMessageA(&msg, nullptr, 0, 0) <= 0) {
      quit = true;
      quitCode = static_cast<int>(msg.wParam);
      break;
    }
    // Enter and Escape are caught before IsDialogMessageA, so they end the run with the spec's ids
    // whichever control has focus.
    bool ours = msg.hwnd == dialog || IsChild(dialog, msg.hwnd);
    if (ours && msg.message == WM_KEYDOWN && msg.wParam == VK_RETURN && layout.defaultId) {
      End(&run, layout.defaultId);
      continue;
    }
    if (ours && msg.message == WM_KEYDOWN && msg.wParam == VK_ESCAPE && layout.cancelId) {
      End(&run, layout.cancelId);
      continue;
    }
    if (IsDialogMessageA(dialog, &msg)) continue;
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
  if (quit) {
    // The program is ending: the outer loop must see the quit too.
    PostQuitMessage(quitCode);
    run.result = layout.cancelId ? layout.cancelId : layout.defaultId;
  }
  if (ownerWasEnabled) EnableWindow(owner, TRUE);
  // The pointer is cleared before DestroyWindow, so messages sent during destruction go to
  // DefWindowProcA.
  SetWindowLongPtrA(dialog, GWLP_USERDATA, 0);
  DestroyWindow(dialog);
  DeleteObject(run.font);
  return run.result;
}

}  // namespace platform::win32
