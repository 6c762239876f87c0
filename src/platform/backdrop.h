// The full-screen background a script may ask for behind the wizard: the
// main frame shown maximised and painted by the portable code through a
// canvas, so that the same drawing runs on screen and in the sim's record.
#pragma once

#include <string>

#include "platform/widgets.h"

namespace platform {

// Which corner of a text the given point is.
enum class TextAnchor { kLeftTop, kRightBottom };

class Canvas {
 public:
  virtual ~Canvas() = default;
  // One line of one pixel height across the width.
  virtual void FillRow(int y, int width, Colour colour) = 0;
  // Text on a transparent background in `face` with a cell height of
  // `height` pixels.
  virtual void PrintText(const std::string& text, const std::string& face, int height,
                         Colour colour, int x, int y, TextAnchor anchor) = 0;
  // The backdrop's loaded picture, unscaled, its top-left corner at (x, y).
  virtual void DrawPicture(int x, int y) = 0;
};

// What the backdrop window asks of its owner when it is painted.
class BackdropPainter {
 public:
  virtual ~BackdropPainter() = default;
  // The erase stage: the whole client area.
  virtual void PaintBackground(Canvas& canvas, int width, int height) = 0;
  // The paint stage, over the background.
  virtual void PaintForeground(Canvas& canvas) = 0;
};

class Backdrop {
 public:
  virtual ~Backdrop() = default;
  // Shows the window maximised with this caption and paints it at once;
  // `painter` must outlive the window.
  virtual void Show(const std::string& caption, BackdropPainter* painter) = 0;
  // Loads the picture that DrawPicture draws; false, and no picture, when
  // the file cannot be read or decoded.
  virtual bool LoadPicture(const std::string& path, PictureSize* size) = 0;
  virtual bool IsShown() const = 0;
};

}  // namespace platform
