// The window classes of the widgets service: the page (a top-level window
// that hands commands, closing and colour requests to its page object) and
// the drawn control (labels, pictures, icons, frames).
#pragma once

#include <windows.h>

namespace platform::win32 {

constexpr char kPageClass[] = "QuillonPage";
constexpr char kDrawnClass[] = "QuillonDrawn";

// Registers both classes once per process.
void RegisterWidgetClasses();

// The WidgetState of a window of these classes (GWLP_USERDATA).
void AttachState(HWND hwnd, void* state);

}  // namespace platform::win32
