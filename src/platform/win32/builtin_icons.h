// The setup's built-in icons (exclamation, information, error, the three
// setup types, setup, folder, wait) and the two feature-state images,
// drawn with plain GDI shapes so that no image file ships with setup.exe.
#pragma once

#include <windows.h>
// The common-control header needs windows.h first.
#include <commctrl.h>

namespace platform::win32 {

// Draws built-in icon `icon` (a BuiltinIcon) into the 32 x 32 square at
// (x, y); false for an unknown number (nothing drawn).
bool DrawBuiltinIcon(HDC dc, int icon, int x, int y);

// A 16 x 16 image list: image 0 "will be installed" (a drive with a green
// mark), image 1 "will not be installed" (a red cross). The caller owns it.
HIMAGELIST CreateFeatureStateImages();

}  // namespace platform::win32
