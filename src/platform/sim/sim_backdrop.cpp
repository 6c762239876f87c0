/*
 * Records what a BackdropPainter would draw instead of drawing it: each Repaint clears the last
 * record, then the painter calls back FillRow, PrintText and DrawPicture, which fill rows_, texts_
 * and picturePlace_.
 */
#include "platform/sim/sim_backdrop.h"

#include <algorithm>

#include "platform/sim/picture_header.h"

namespace platform::sim {

// Clamped at zero so rows_ never gets a negative size.
SimBackdrop::SimBackdrop(const System& system, Files& files, int captionHeight)
    : files_(files),
      width_(std::max(0, system.ScreenWidth())),
      height_(std::max(0, system.ScreenHeight() - captionHeight)) {}

void SimBackdrop::Show(const std::string& caption, BackdropPainter* painter) {
  shown_ = true;
  caption_ = caption;
  painter_ = painter;
  Repaint();
}

bool SimBackdrop::LoadPicture(const std::string& path, PictureSize* size) {
  // Cleared first, so a failed load leaves no picture and DrawPicture then records nothing.
  picture_.clear();
  PictureSize decoded;
  if (!ReadPictureFileSize(files_, path, &decoded)) return false;
  picture_ = path;
  if (size) *size = decoded;
  return true;
}

void SimBackdrop::Repaint() {
  rows_.assign(static_cast<size_t>(height_), std::nullopt);
  texts_.clear();
  picturePlace_.reset();
  // The record is cleared even when nothing paints.
  if (!shown_ || !painter_) return;
  painter_->PaintBackground(*this, width_, height_);
  painter_->PaintForeground(*this);
}

void SimBackdrop::FillRow(int y, int width, Colour colour) {
  // Like a device context, the window clips what falls outside it.
  if (y < 0 || y >= height_ || width <= 0) return;
  // Only the colour is kept; the width just has to be positive.
  rows_[static_cast<size_t>(y)] = colour;
}

void SimBackdrop::PrintText(const std::string& text, const std::string& face, int height,
                            Colour colour, int x, int y, TextAnchor anchor) {
  texts_.push_back({text, face, height, colour, x, y, anchor});
}

void SimBackdrop::DrawPicture(int x, int y) {
  if (!picture_.empty()) picturePlace_ = std::make_pair(x, y);
}

}  // namespace platform::sim
