// The setup's own small modal dialogs (cancel confirmation, error box,
// message): a caption, a built-in icon, a text and a row of buttons.
#pragma once

#include <windows.h>

#include "platform/widgets.h"

namespace platform::win32 {

// Shows the dialog centred on the screen, disables `owner` while it runs
// its own message loop, and returns the id of the button that ended it:
// Enter gives the default button, Escape and closing the cancel button
// (when there is one).
int RunModalDialog(const DialogSpec& layout, HWND owner);

}  // namespace platform::win32
