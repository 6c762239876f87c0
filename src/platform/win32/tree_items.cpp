/*
 * Addresses a tree view's top-level items by position. Each lookup walks the root's sibling chain
 * from the start, so index n costs n steps, and items under other items are never counted.
 */
#include "platform/win32/tree_items.h"

namespace platform::win32 {

namespace {

constexpr int kItemTextBytes = 260;

HTREEITEM ItemAt(HWND tree, int index) {
  if (index < 0) return nullptr;
  HTREEITEM item = TreeView_GetRoot(tree);
  // An index past the end stops the walk on null, and null is returned.
  for (int i = 0; item && i < index; ++i) item = TreeView_GetNextSibling(tree, item);
  return item;
}

}  // namespace

int AddTreeItem(HWND tree, const std::string& text) {
  TVINSERTSTRUCTA insert{};
  insert.hParent = TVI_ROOT;
  insert.hInsertAfter = TVI_LAST;
  insert.item.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE;
  insert.item.pszText = const_cast<char*>(text.c_str());
  insert.item.iImage = 0;
  insert.item.iSelectedImage = 0;
  if (!SendMessageA(tree, TVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&insert))) return -1;
  // The item was inserted last, so its index is the count minus one. For example, a tree that held
  // 3 items returns 3.
  return TreeItemCount(tree) - 1;
}

int TreeItemCount(HWND tree) {
  int count = 0;
  for (HTREEITEM item = TreeView_GetRoot(tree); item; item = TreeView_GetNextSibling(tree, item))
    ++count;
  return count;
}

std::string TreeItemText(HWND tree, int index) {
  HTREEITEM item = ItemAt(tree, index);
  if (!item) return {};
  // Text longer than 259 bytes comes back cut off, because the buffer also holds the terminator.
  char text[kItemTextBytes] = {};
  TVITEMA query{};
  query.mask = TVIF_TEXT;
  query.hItem = item;
  query.pszText = text;
  query.cchTextMax = sizeof text;
  if (!SendMessageA(tree, TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&query))) return {};
  return text;
}

bool SelectTreeItem(HWND tree, int index) {
  HTREEITEM item = ItemAt(tree, index);
  TreeView_SelectItem(tree, item);
  return item != nullptr;
}

int SelectedTreeItem(HWND tree) {
  HTREEITEM selected = TreeView_GetSelection(tree);
  int index = 0;
  for (HTREEITEM item = TreeView_GetRoot(tree); item;
       item = TreeView_GetNextSibling(tree, item), ++index)
    if (item == selected) return index;
  return -1;
}

bool SetTreeItemImage(HWND tree, int index, int image) {
  HTREEITEM item = ItemAt(tree, index);
  if (!item) return false;
  TVITEMA change{};
  change.mask = TVIF_IMAGE | TVIF_SELECTEDIMAGE;
  change.hItem = item;
  change.iImage = image;
  change.iSelectedImage = image;
  return SendMessageA(tree, TVM_SETITEMA, 0, reinterpret_cast<LPARAM>(&change)) != 0;
}

int TreeItemImage(HWND tree, int index) {
  HTREEITEM item = ItemAt(tree, index);
  if (!item) return 0;
  TVITEMA query{};
  query.mask = TVIF_IMAGE;
  query.hItem = item;
  if (!SendMessageA(tree, TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&query))) return 0;
  return query.iImage;
}

}  // namespace platform::win32
