// A page as text: its layout name, caption, position and size, then one line
// per control record in table order. Used by the autopilot's "dump" and by
// tests; it reads only what the widgets service reports.
#pragma once

#include <string>

#include "pages/image_window.h"

namespace pages {

// page LAYOUT "CAPTION" at (LEFT,TOP) size WIDTHxHEIGHT
//   INDEX NAME KIND ID (LEFT,TOP,RIGHT,BOTTOM) "TEXT" visible|hidden
//   enabled|disabled unchecked|checked|indeterminate
std::string DumpPage(CImageWindow& page);
const char* KindKeyword(ControlKind kind);

}  // namespace pages
