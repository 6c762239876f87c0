// The top-level items of a tree view, by index as the portable code counts
// them.
#pragma once

#include <windows.h>
// The common-control header needs windows.h first.
#include <commctrl.h>

#include <string>

namespace platform::win32 {

// Adds an item at the end with image 0; its index, or -1.
int AddTreeItem(HWND tree, const std::string& text);
int TreeItemCount(HWND tree);
std::string TreeItemText(HWND tree, int index);
// Selects the item (nothing for an index out of range); false when none.
bool SelectTreeItem(HWND tree, int index);
// The index of the selected top-level item, or -1.
int SelectedTreeItem(HWND tree);
// The image (and selected image) of an item; false for an index out of range.
bool SetTreeItemImage(HWND tree, int index, int image);
// The item's image, or 0 for an index out of range.
int TreeItemImage(HWND tree, int index);

}  // namespace platform::win32
