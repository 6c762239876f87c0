/*
 * Draws icons from plain GDI shapes. DrawBuiltinIcon maps a BuiltinIcon number to one painter, and
 * each painter draws into a 32 x 32 square at (x, y) with the Ink, Line and Box helpers.
 * CreateFeatureStateImages paints two 16 x 16 images side by side into one off-screen bitmap and
 * adds it to an image list, with magenta as the transparent colour. The helpers create their GDI
 * objects per shape and reselect the context's previous objects before deleting them.
 */
#include "platform/win32/builtin_icons.h"

#include "platform/widgets.h"

namespace platform::win32 {

namespace {

// Selects a pen and a brush for one shape and puts the old ones back.
class Ink {
 public:
  // Remembers the previously selected pen and brush so the destructor can reselect them, because a
  // pen or brush still selected into a DC must not be deleted.
  Ink(HDC dc, COLORREF line, COLORREF fill, int width = 1)
      : dc_(dc), pen_(CreatePen(PS_SOLID, width, line)), brush_(CreateSolidBrush(fill)) {
    oldPen_ = SelectObject(dc_, pen_);
    oldBrush_ = SelectObject(dc_, brush_);
  }
  ~Ink() {
    SelectObject(dc_, oldPen_);
    SelectObject(dc_, oldBrush_);
    DeleteObject(pen_);
    DeleteObject(brush_);
  }
  // Copying is disabled so that two objects never delete the same pen and brush.
  Ink(const Ink&) = delete;
  Ink& operator=(const Ink&) = delete;

 private:
  HDC dc_;
  HPEN pen_;
  HBRUSH brush_;
  HGDIOBJ oldPen_, oldBrush_;
};

void Line(HDC dc, COLORREF colour, int width, int x1, int y1, int x2, int y2) {
  HPEN pen = CreatePen(PS_SOLID, width, colour);
  HGDIOBJ old = SelectObject(dc, pen);
  MoveToEx(dc, x1, y1, nullptr);
  LineTo(dc, x2, y2);
  SelectObject(dc, old);
  DeleteObject(pen);
}

// GDI's Rectangle leaves out the right and bottom coordinates, so Box(..., 15, 10, 18, 21) covers
// x 15 to 17 and y 10 to 20.
void Box(HDC dc, COLORREF line, COLORREF fill, int l, int t, int r, int b) {
  Ink ink(dc, line, fill);
  Rectangle(dc, l, t, r, b);
}

// A box of setup parts: a carton with `bars` filled rows of four.
void SetupTypeIcon(HDC dc, int x, int y, int bars) {
  Box(dc, RGB(96, 64, 16), RGB(222, 184, 120), x + 3, y + 5, x + 29, y + 29);
  Line(dc, RGB(96, 64, 16), 1, x + 3, y + 11, x + 29, y + 11);
  // Four bars 4 pixels apart, starting at y + 13. The first `bars` rows are green; e.g. bars 3
  // (Typical) fills rows 0 to 2 and leaves row 3 pale.
  for (int row = 0; row < 4; ++row) {
    COLORREF fill = row < bars ? RGB(0, 128, 0) : RGB(245, 245, 245);
    Box(dc, RGB(64, 64, 64), fill, x + 7, y + 13 + row * 4, x + 25, y + 16 + row * 4);
  }
}

void Exclamation(HDC dc, int x, int y) {
  POINT triangle[] = {{x + 16, y + 2}, {x + 30, y + 29}, {x + 2, y + 29}};
  {
    // The scope ends this Ink before the black marks select their own pen and brush, so the
    // selections are restored in order.
    Ink ink(dc, RGB(128, 96, 0), RGB(255, 210, 0));
    Polygon(dc, triangle, 3);
  }
  Box(dc, RGB(0, 0, 0), RGB(0, 0, 0), x + 15, y + 10, x + 18, y + 21);
  Box(dc, RGB(0, 0, 0), RGB(0, 0, 0), x + 15, y + 23, x + 18, y + 26);
}

void Information(HDC dc, int x, int y) {
  {
    Ink ink(dc, RGB(0, 40, 140), RGB(40, 100, 220));
    Ellipse(dc, x + 1, y + 1, x + 31, y + 31);
  }
  Box(dc, RGB(255, 255, 255), RGB(255, 255, 255), x + 14, y + 7, x + 18, y + 11);
  Box(dc, RGB(255, 255, 255), RGB(255, 255, 255), x + 14, y + 13, x + 18, y + 25);
}

void Error(HDC dc, int x, int y) {
  {
    Ink ink(dc, RGB(128, 0, 0), RGB(220, 30, 30));
    Ellipse(dc, x + 1, y + 1, x + 31, y + 31);
  }
  Line(dc, RGB(255, 255, 255), 3, x + 10, y + 10, x + 22, y + 22);
  Line(dc, RGB(255, 255, 255), 3, x + 22, y + 10, x + 10, y + 22);
}

// Custom: the carton with a pencil across it.
void Custom(HDC dc, int x, int y) {
  // Two bars, between Minimal's one and Typical's three.
  SetupTypeIcon(dc, x, y, 2);
  Line(dc, RGB(200, 120, 0), 4, x + 10, y + 28, x + 28, y + 6);
  Line(dc, RGB(0, 0, 0), 2, x + 8, y + 30, x + 10, y + 28);
}

// Setup: a computer screen with a carton going into it.
void Setup(HDC dc, int x, int y) {
  Box(dc, RGB(48, 48, 48), RGB(200, 200, 200), x + 2, y + 4, x + 30, y + 24);
  Box(dc, RGB(48, 48, 48), RGB(0, 96, 160), x + 5, y + 7, x + 27, y + 21);
  Box(dc, RGB(48, 48, 48), RGB(160, 160, 160), x + 10, y + 26, x + 22, y + 30);
  Box(dc, RGB(96, 64, 16), RGB(222, 184, 120), x + 11, y + 10, x + 21, y + 18);
  POINT arrow[] = {{x + 16, y + 20}, {x + 12, y + 16}, {x + 20, y + 16}};
  Ink ink(dc, RGB(0, 128, 0), RGB(0, 160, 0));
  Polygon(dc, arrow, 3);
}

void Folder(HDC dc, int x, int y) {
  Box(dc, RGB(128, 96, 0), RGB(240, 200, 80), x + 2, y + 6, x + 14, y + 11);
  Box(dc, RGB(128, 96, 0), RGB(255, 220, 100), x + 2, y + 9, x + 30, y + 27);
}

// Wait: an hourglass.
void Wait(HDC dc, int x, int y) {
  Box(dc, RGB(96, 64, 16), RGB(150, 100, 40), x + 6, y + 2, x + 26, y + 5);
  Box(dc, RGB(96, 64, 16), RGB(150, 100, 40), x + 6, y + 27, x + 26, y + 30);
  POINT glass[] = {{x + 8, y + 5},   {x + 24, y + 5}, {x + 17, y + 16},
                   {x + 24, y + 27}, {x + 8, y + 27}, {x + 15, y + 16}};
  {
    Ink ink(dc, RGB(64, 64, 64), RGB(230, 240, 255));
    Polygon(dc, glass, 6);
  }
  POINT sand[] = {{x + 10, y + 26}, {x + 22, y + 26}, {x + 16, y + 20}};
  Ink ink(dc, RGB(200, 160, 60), RGB(230, 190, 80));
  Polygon(dc, sand, 3);
}

}  // namespace

bool DrawBuiltinIcon(HDC dc, int icon, int x, int y) {
  switch (icon) {
    case kIconExclamation:
      Exclamation(dc, x, y);
      return true;
    case kIconInformation:
      Information(dc, x, y);
      return true;
    case kIconError:
      Error(dc, x, y);
      return true;
    case kIconTypical:
      SetupTypeIcon(dc, x, y, 3);
      return true;
    case kIconMinimal:
      SetupTypeIcon(dc, x, y, 1);
      return true;
    case kIconCustom:
      Custom(dc, x, y);
      return true;
    case kIconSetup:
      Setup(dc, x, y);
      return true;
    case kIconFolder:
      Folder(dc, x, y);
      return true;
    case kIconWait:
      Wait(dc, x, y);
      return true;
    // Unknown numbers draw nothing, letting the caller tell that no icon appeared.
    default:
      return false;
  }
}

HIMAGELIST CreateFeatureStateImages() {
  constexpr int kSize = 16;
  constexpr COLORREF kMaskColour = RGB(255, 0, 255);
  HIMAGELIST list = ImageList_Create(kSize, kSize, ILC_COLOR24 | ILC_MASK, 2, 0);
  if (!list) return nullptr;
  HDC screen = GetDC(nullptr);
  HDC dc = CreateCompatibleDC(screen);
  // The strip is made compatible with the screen, not the memory DC, because a new memory DC holds
  // a 1 x 1 monochrome bitmap and would give a black-and-white strip.
  HBITMAP strip = CreateCompatibleBitmap(screen, 2 * kSize, kSize);
  HGDIOBJ old = SelectObject(dc, strip);
  RECT all{0, 0, 2 * kSize, kSize};
  HBRUSH mask = CreateSolidBrush(kMaskColour);
  // The whole strip is filled with magenta first, so every pixel the shapes leave untouched
  // becomes transparent.
  FillRect(dc, &all, mask);
  DeleteObject(mask);
  // Installed: a grey drive with a green light.
  Box(dc, RGB(64, 64, 64), RGB(200, 200, 200), 1, 4, 15, 12);
  Box(dc, RGB(0, 96, 0), RGB(0, 200, 0), 10, 7, 13, 10);
  // Not installed: a red cross.
  Line(dc, RGB(200, 0, 0), 3, kSize + 3, 3, kSize + 12, 12);
  Line(dc, RGB(200, 0, 0), 3, kSize + 12, 3, kSize + 3, 12);
  // The strip is deselected before it is deleted, since a selected bitmap must not be deleted.
  SelectObject(dc, old);
  // AddMasked cuts the 32-pixel-wide strip into two 16-pixel images, 0 and 1.
  ImageList_AddMasked(list, strip, kMaskColour);
  DeleteObject(strip);
  DeleteDC(dc);
  ReleaseDC(nullptr, screen);
  return list;
}

}  // namespace platform::win32
