/*
 * Keeps every widget window's state in maps keyed by its small handle and by its HWND, under one
 * mutex. Add hands out handles counting up from 1 and never reuses them. Remove drops both entries
 * and destroys the state, which frees its brush, font and image list. Pointers returned by Get,
 * ByHwnd and Owning are plain pointers that stay valid only until Remove.
 */
#include "platform/win32/widget_table.h"

namespace platform::win32 {

WidgetState::~WidgetState() {
  if (backBrush) DeleteObject(backBrush);
  if (font) DeleteObject(font);
  if (images) ImageList_Destroy(images);
}

void WidgetState::SetBack(COLORREF colour, bool fillBack) {
  // The old brush is deleted before it is replaced, so repeated calls do not leak brushes.
  if (backBrush) DeleteObject(backBrush);
  backColour = colour;
  backBrush = CreateSolidBrush(colour);
  hasBackColour = true;
  fill = fillBack;
}

WidgetState& WidgetTable::Add(HWND hwnd, WindowHandle parent) {
  // The state is built outside the lock. Only the handle number and the map entries need it.
  auto state = std::make_unique<WidgetState>(*this);
  std::lock_guard<std::mutex> lock(mutex_);
  state->handle = next_++;
  state->hwnd = hwnd;
  state->parent = parent;
  WidgetState& added = *state;
  // Adding an HWND that is already present points its lookup at the new state, and the old state
  // stays reachable only by its handle.
  byHwnd_[hwnd] = added.handle;
  byHandle_[added.handle] = std::move(state);
  return added;
}

WidgetState* WidgetTable::Get(WindowHandle handle) const {
  std::lock_guard<std::mutex> lock(mutex_);
  return GetLocked(handle);
}

WidgetState* WidgetTable::GetLocked(WindowHandle handle) const {
  auto it = byHandle_.find(handle);
  return it == byHandle_.end() ? nullptr : it->second.get();
}

WidgetState* WidgetTable::ByHwnd(HWND hwnd) const {
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = byHwnd_.find(hwnd);
  return it == byHwnd_.end() ? nullptr : GetLocked(it->second);
}

WidgetState* WidgetTable::Owning(HWND hwnd) const {
  // The walk goes from the window through its parents and stops at the first one found in the
  // table, or at the top.
  for (; hwnd; hwnd = GetParent(hwnd))
    if (WidgetState* state = ByHwnd(hwnd)) return state;
  return nullptr;
}

void WidgetTable::Remove(WindowHandle handle) {
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = byHandle_.find(handle);
  if (it == byHandle_.end()) return;
  // Dropping the state also drops its reference to the surface, which lives on while an animation
  // thread still holds it.
  byHwnd_.erase(it->second->hwnd);
  byHandle_.erase(it);
}

std::shared_ptr<PictureSurface> WidgetTable::SurfaceOf(WindowHandle handle) const {
  std::lock_guard<std::mutex> lock(mutex_);
  const WidgetState* state = GetLocked(handle);
  return state ? state->surface : nullptr;
}

void WidgetTable::SetSurface(WindowHandle handle, std::shared_ptr<PictureSurface> surface) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (WidgetState* state = GetLocked(handle)) state->surface = std::move(surface);
}

HWND WidgetTable::HwndOf(WindowHandle handle) const {
  std::lock_guard<std::mutex> lock(mutex_);
  const WidgetState* state = GetLocked(handle);
  return state ? state->hwnd : nullptr;
}

std::vector<WindowHandle> WidgetTable::ControlsOf(WindowHandle page) const {
  std::vector<WindowHandle> controls;
  std::lock_guard<std::mutex> lock(mutex_);
  // The map is ordered by handle, so controls come back in the order they were added.
  for (const auto& [handle, state] : byHandle_)
    if (state->parent == page) controls.push_back(handle);
  return controls;
}

}  // namespace platform::win32
