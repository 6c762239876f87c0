// Fonts of pages and controls from their portable description.
#pragma once

#include <windows.h>

#include "platform/widgets.h"

namespace platform::win32 {

// Height -(points * vertical pixels per inch / 72), weight 700 for bold;
// an empty face gives the dialog font. The caller owns the font.
HFONT MakeFont(const FontSpec& font);

}  // namespace platform::win32
