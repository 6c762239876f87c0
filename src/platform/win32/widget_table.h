// The windows of the widgets service: the handles the portable code holds
// (small numbers, never window handles cut to 32 bits) and what each
// window needs to be drawn.
#pragma once

#include <windows.h>
// The common-control header needs windows.h first.
#include <commctrl.h>

#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/widgets.h"
#include "platform/win32/picture_file.h"
#include "platform/win32/picture_surface.h"

namespace platform::win32 {

struct WidgetState {
  explicit WidgetState(const class WidgetTable& owner) : table(owner) {}
  ~WidgetState();
  WidgetState(const WidgetState&) = delete;
  WidgetState& operator=(const WidgetState&) = delete;

  void SetBack(COLORREF colour, bool fillBack);

  const WidgetTable& table;  // for window procedures: the siblings and the page
  WindowHandle handle = kNoWindow;
  HWND hwnd = nullptr;
  WindowHandle parent = kNoWindow;  // the page, for controls
  bool isPage = false;
  WidgetClass widgetClass = WidgetClass::kStatic;
  int id = 0;
  WidgetEvents* events = nullptr;  // pages only
  // Drop-down lists are made taller than asked for their list; they report
  // the rectangle they were given.
  Rect requested;
  COLORREF textColour = RGB(0, 0, 0);
  bool hasTextColour = false;
  COLORREF backColour = RGB(255, 255, 255);
  bool hasBackColour = false;
  bool fill = false;
  HBRUSH backBrush = nullptr;
  uint32_t drawFlags = 0;
  HFONT font = nullptr;
  std::unique_ptr<Picture> picture;
  // An animated picture's frames; shared with an animation thread drawing
  // on it, so a window destroyed meanwhile does not pull it away.
  std::shared_ptr<PictureSurface> surface;
  int icon = -1;
  bool etched = false;
  HWND tooltip = nullptr;       // pages
  HIMAGELIST images = nullptr;  // trees
  bool quietTree = false;       // pages: a tree selection made by ChooseItem
};

// Windows may belong to more than one user-interface thread (the billboard
// has its own), so the table is shared under a lock; each window's state is
// touched only by the thread that owns the window.
class WidgetTable {
 public:
  // `parent` is set under the lock: other threads look controls up by it.
  WidgetState& Add(HWND hwnd, WindowHandle parent = kNoWindow);
  WidgetState* Get(WindowHandle handle) const;
  WidgetState* ByHwnd(HWND hwnd) const;
  // The state of the window or of the nearest ancestor in the table.
  WidgetState* Owning(HWND hwnd) const;
  void Remove(WindowHandle handle);
  std::vector<WindowHandle> ControlsOf(WindowHandle page) const;
  // For threads other than the window's: its surface and its system
  // window, read under the lock (null once the window has gone).
  std::shared_ptr<PictureSurface> SurfaceOf(WindowHandle handle) const;
  void SetSurface(WindowHandle handle, std::shared_ptr<PictureSurface> surface);
  HWND HwndOf(WindowHandle handle) const;

 private:
  WidgetState* GetLocked(WindowHandle handle) const;

  mutable std::mutex mutex_;
  std::map<WindowHandle, std::unique_ptr<WidgetState>> byHandle_;
  std::map<HWND, WindowHandle> byHwnd_;
  WindowHandle next_ = 1;
};

}  // namespace platform::win32
