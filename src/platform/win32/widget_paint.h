// Drawing of the page background and of the controls the setup draws
// itself: labels (with or without their own background), pictures, icons
// and etched frames.
#pragma once

#include <windows.h>

#include "platform/win32/widget_table.h"

namespace platform::win32 {

// The page's colour and its picture stretched over the outer window size,
// into a device context whose origin is the page's client origin.
void PaintPageBackground(const WidgetState& page, HDC dc);
// WM_PAINT of a page.
void PaintPage(const WidgetState& page);
// WM_PAINT of a drawn control. What does not fill its own background
// shows the page and the drawn controls beneath it.
void PaintDrawnControl(const WidgetState& control);

}  // namespace platform::win32
