// A widgets service that passes every call on and reports each time a
// window comes on screen: the page recorders (dumps, screenshots) hang on it.
#pragma once

#include <functional>
#include <string>

#include "platform/widgets.h"

namespace pages {

// A decorator where every override forwards to the inner service with the same arguments and
// returns its result unchanged. Show is the only method that does anything more.
class ShowWatchingWidgets : public platform::Widgets {
 public:
  using H = platform::WindowHandle;

  // Only a reference to inner is kept, so inner must outlive this object. The shown callback may
  // be empty, in which case Show only forwards.
  ShowWatchingWidgets(platform::Widgets& inner, std::function<void(H)> shown)
      : w_(inner), shown_(std::move(shown)) {}

  H CreatePage(const platform::PageWindowSpec& l, platform::WidgetEvents* e) override {
    // The events pointer goes straight to the inner service, so page events reach their handler
    // without passing through this wrapper.
    return w_.CreatePage(l, e);
  }
  H CreateControl(H page, const platform::ControlSpec& l) override {
    return w_.CreateControl(page, l);
  }
  void Destroy(H h) override { w_.Destroy(h); }
  void SetText(H h, const std::string& t) override { w_.SetText(h, t); }
  std::string Text(H h) const override { return w_.Text(h); }
  void SetFont(H h, const platform::FontSpec& f) override { w_.SetFont(h, f); }
  void SetTextColour(H h, platform::Colour c) override { w_.SetTextColour(h, c); }
  void SetBackColour(H h, platform::Colour c, bool fill) override { w_.SetBackColour(h, c, fill); }
  void SetDrawFlags(H h, uint32_t f) override { w_.SetDrawFlags(h, f); }
  void SetEtchedEdge(H h) override { w_.SetEtchedEdge(h); }
  void SetStyle(H h, uint32_t s, uint32_t x) override { w_.SetStyle(h, s, x); }
  uint32_t Style(H h) const override { return w_.Style(h); }
  uint32_t ExStyle(H h) const override { return w_.ExStyle(h); }
  void Move(H h, const platform::Rect& r) override { w_.Move(h, r); }
  platform::Rect Bounds(H h) const override { return w_.Bounds(h); }
  void Show(H h, int command) override {
    // The call is forwarded first, so the callback runs once the window is already showing.
    w_.Show(h, command);
    // Every command except hide and minimize is reported, kSwShow included, on each call, even
    // when the window was already visible.
    if (command != platform::kSwHide && command != platform::kSwMinimize && shown_) shown_(h);
  }
  bool IsVisible(H h) const override { return w_.IsVisible(h); }
  void Enable(H h, bool e) override { w_.Enable(h, e); }
  bool IsEnabled(H h) const override { return w_.IsEnabled(h); }
  void SetCheck(H h, int s) override { w_.SetCheck(h, s); }
  int Check(H h) const override { return w_.Check(h); }
  void Invalidate(H h) override { w_.Invalidate(h); }
  bool SetPicture(H h, const std::string& p, platform::PictureSize* s) override {
    return w_.SetPicture(h, p, s);
  }
  void ClearPicture(H h) override { w_.ClearPicture(h); }
  // Preparing, drawing on and filling a surface is not reported, so an animation redrawing frame
  // by frame does not fire the callback.
  bool PrepareSurface(H h, int cx, int cy, platform::Colour c) override {
    return w_.PrepareSurface(h, cx, cy, c);
  }
  bool DecodePicture(const std::string& b, platform::PictureSize* s) override {
    return w_.DecodePicture(b, s);
  }
  bool DrawOnSurface(H h, const std::string& b, const platform::Rect& r) override {
    return w_.DrawOnSurface(h, b, r);
  }
  void FillSurface(H h, const platform::Rect& r, platform::Colour c) override {
    w_.FillSurface(h, r, c);
  }
  void SaveSurfaceArea(H h, const platform::Rect& r) override { w_.SaveSurfaceArea(h, r); }
  void RestoreSurfaceArea(H h) override { w_.RestoreSurfaceArea(h); }
  void SetIcon(H h, int i) override { w_.SetIcon(h, i); }
  int AddItem(H h, const std::string& t) override { return w_.AddItem(h, t); }
  void ClearItems(H h) override { w_.ClearItems(h); }
  int ItemCount(H h) const override { return w_.ItemCount(h); }
  std::string ItemText(H h, int i) const override { return w_.ItemText(h, i); }
  void SelectItem(H h, int i) override { w_.SelectItem(h, i); }
  int SelectedItem(H h) const override { return w_.SelectedItem(h); }
  void SetItemImage(H h, int i, int image) override { w_.SetItemImage(h, i, image); }
  int ItemImage(H h, int i) const override { return w_.ItemImage(h, i); }
  void SetRichText(H h, const std::string& rtf) override { w_.SetRichText(h, rtf); }
  void SetPasswordChar(H h, char mask) override { w_.SetPasswordChar(h, mask); }
  // Windows a popup menu or dialog opens are reported only if they are shown through this object's
  // Show.
  int TrackPopupMenu(H owner, const std::vector<std::string>& items) override {
    return w_.TrackPopupMenu(owner, items);
  }
  void SetRange(H h, int lo, int hi) override { w_.SetRange(h, lo, hi); }
  void SetPosition(H h, int p) override { w_.SetPosition(h, p); }
  void Focus(H h) override { w_.Focus(h); }
  H FocusedWindow() const override { return w_.FocusedWindow(); }
  void SendKey(H page, int key) override { w_.SendKey(page, key); }
  void AddTooltip(H h, const std::string& t) override { w_.AddTooltip(h, t); }
  // A click is forwarded as is; a window it causes to appear is reported only when that Show call
  // is made on this wrapper.
  void Click(H h) override { w_.Click(h); }
  void ChooseItem(H h, int i) override { w_.ChooseItem(h, i); }
  platform::Colour ButtonFaceColour() const override { return w_.ButtonFaceColour(); }
  int CaptionHeight() const override { return w_.CaptionHeight(); }
  int RunDialog(const platform::DialogSpec& l) override { return w_.RunDialog(l); }
  void PlaySoundFile(const std::string& p, bool loop) override { w_.PlaySoundFile(p, loop); }

 private:
  // The wrapped service, which this object does not own.
  platform::Widgets& w_;
  // Receives the handle of each window shown with a command other than hide or minimize.
  std::function<void(H)> shown_;
};

}  // namespace pages
