/*
 * Builds a GDI font from a portable font description, sized for the screen's vertical resolution.
 */
#include "platform/win32/widget_fonts.h"

namespace platform::win32 {

HFONT MakeFont(const FontSpec& font) {
  HDC screen = GetDC(nullptr);
  int pixelsPerInch = GetDeviceCaps(screen, LOGPIXELSY);
  ReleaseDC(nullptr, screen);
  // A negative height asks for that character height in pixels. For example, 9 points at 96 pixels
  // per inch gives -(864 / 72) = -12. The integer division truncates.
  int height = -(font.points * pixelsPerInch / 72);
  const char* face = font.face.empty() ? "MS Shell Dlg" : font.face.c_str();
  return CreateFontA(height, 0, 0, 0, font.bold ? FW_BOLD : FW_NORMAL, font.italic ? TRUE : FALSE,
                     font.underline ? TRUE : FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                     CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, face);
}

}  // namespace platform::win32
