// Rich text into a rich-edit control, read by the control's own reader.
#pragma once

#include <windows.h>

#include <string>

namespace platform::win32 {

// Streams the document in as rich text; false when the control refused it
// (it then keeps what it had).
bool StreamRichText(HWND control, const std::string& rtf);

}  // namespace platform::win32
