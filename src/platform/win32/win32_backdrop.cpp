/*
 * Gives the portable backdrop a native window. The window class is registered on the first Show,
 * and its procedure finds the Win32Backdrop through the window's user data and passes erase and
 * paint messages to it. Erase hands the painter the client size, and Paint hands it the painting
 * context. Both go through a DeviceCanvas, which turns fill, text and picture calls into GDI calls
 * on that context. Until Show sets a painter, Erase and Paint return false and the messages go to
 * the default procedure.
 */
#include "platform/win32/win32_backdrop.h"

#include <windows.h>

namespace platform::win32 {

namespace {

// One name serves both the class registration and each window creation.
const char kClassName[] = "QuillonBackdrop";

// Drawing on a device context, with the backdrop's picture at hand.
class DeviceCanvas : public Canvas {
 public:
  // Borrows both pointers: the context belongs to the message being handled and the picture to the
  // backdrop, so a canvas lives only for one Erase or Paint.
  DeviceCanvas(HDC dc, const Picture* picture) : dc_(dc), picture_(picture) {}

  // Paints one pixel-high row from x 0 to width; a brush is made and deleted on each call, so a
  // gradient of 800 rows makes 800 brushes.
  void FillRow(int y, int width, Colour colour) override {
    HBRUSH brush = CreateSolidBrush(RGB(colour.red, colour.green, colour.blue));
    RECT row{0, y, width, y + 1};
    FillRect(dc_, &row, brush);
    DeleteObject(brush);
  }

  void PrintText(const std::string& text, const std::string& face, int height, Colour colour, int x,
                 int y, TextAnchor anchor) override {
    HFONT font = CreateFontA(height, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                             OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                             DEFAULT_PITCH | FF_DONTCARE, face.c_str());
    // The old font and alignment are put back and the made font is deleted; the background mode
    // and text colour stay changed on the context.
    HGDIOBJ old = SelectObject(dc_, font);
    SetBkMode(dc_, TRANSPARENT);
    SetTextColor(dc_, RGB(colour.red, colour.green, colour.blue));
    // kLeftTop puts the text's top-left corner at (x, y); every other anchor puts its bottom-right
    // corner there.
    UINT align = anchor == TextAnchor::kLeftTop ? (TA_LEFT | TA_TOP) : (TA_RIGHT | TA_BOTTOM);
    UINT oldAlign = SetTextAlign(dc_, align);
    TextOutA(dc_, x, y, text.data(), static_cast<int>(text.size()));
    SetTextAlign(dc_, oldAlign);
    SelectObject(dc_, old);
    DeleteObject(font);
  }

  void DrawPicture(int x, int y) override {
    // With no picture loaded this draws nothing; a loaded picture is drawn at its own size.
    if (picture_) picture_->Render(dc_, x, y, picture_->width(), picture_->height());
  }

 private:
  HDC dc_;
  const Picture* picture_;
};

LRESULT CALLBACK BackdropProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // WM_NCCREATE arrives inside CreateWindowExA, before the handle is returned, so the backdrop
  // passed as the creation parameter is stored before later messages look it up; messages that
  // come earlier find no backdrop and go to the default procedure.
  if (message == WM_NCCREATE) {
    auto* create = reinterpret_cast<CREATESTRUCTA*>(lParam);
    SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
  }
  auto* self = reinterpret_cast<Win32Backdrop*>(GetWindowLongPtrA(window, GWLP_USERDATA));
  if (self) {
    // Returning 1 tells the system the background is erased; the class has no background brush of
    // its own.
    if (message == WM_ERASEBKGND && self->Erase(reinterpret_cast<HDC>(wParam))) return 1;
    // BeginPaint in Paint validates the region, so the default procedure only sees WM_PAINT when
    // no painter is set.
    if (message == WM_PAINT && self->Paint()) return 0;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

void RegisterBackdropClass() {
  // A failed registration leaves the flag false, so the next Show tries again.
  static bool registered = false;
  if (registered) return;
  WNDCLASSA wc{};
  // A resized window is painted anew: the gradient spans the whole height.
  wc.style = CS_HREDRAW | CS_VREDRAW;
  wc.lpfnWndProc = BackdropProc;
  wc.hInstance = GetModuleHandleA(nullptr);
  wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
  wc.lpszClassName = kClassName;
  registered = RegisterClassA(&wc) != 0;
}

}  // namespace

Win32Backdrop::~Win32Backdrop() {
  // The window procedure holds a raw pointer to this backdrop, so the window is destroyed along
  // with it.
  if (window_) DestroyWindow(static_cast<HWND>(window_));
}

void Win32Backdrop::Show(const std::string& caption, BackdropPainter* painter) {
  // The painter is replaced on every call; a window already made is reused and only shown again
  // with the new caption.
  painter_ = painter;
  if (!window_) {
    RegisterBackdropClass();
    window_ = CreateWindowExA(0, kClassName, caption.c_str(), WS_OVERLAPPEDWINDOW, CW_USEDEFAULT,
                              CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr,
                              GetModuleHandleA(nullptr), this);
    // On failure window_ stays null, so IsShown reports false and a later Show tries again.
    if (!window_) return;
  }
  HWND window = static_cast<HWND>(window_);
  ShowWindow(window, SW_SHOWMAXIMIZED);
  SetWindowTextA(window, caption.c_str());
  UpdateWindow(window);
}

bool Win32Backdrop::LoadPicture(const std::string& path, PictureSize* size) {
  // A failed load also drops any picture loaded before, because picture_ takes the null result;
  // size is then left untouched.
  picture_ = Picture::Load(path);
  if (!picture_) return false;
  if (size) *size = {picture_->width(), picture_->height()};
  return true;
}

bool Win32Backdrop::Erase(void* deviceContext) {
  if (!painter_) return false;
  RECT client;
  GetClientRect(static_cast<HWND>(window_), &client);
  DeviceCanvas canvas(static_cast<HDC>(deviceContext), picture_.get());
  // The painter gets the client area's width and height, over which it spreads the background.
  painter_->PaintBackground(canvas, client.right - client.left, client.bottom - client.top);
  return true;
}

bool Win32Backdrop::Paint() {
  if (!painter_) return false;
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(static_cast<HWND>(window_), &paint);
  DeviceCanvas canvas(dc, picture_.get());
  // Erase has drawn the background by then; the foreground goes on top during WM_PAINT.
  painter_->PaintForeground(canvas);
  EndPaint(static_cast<HWND>(window_), &paint);
  return true;
}

}  // namespace platform::win32
