// The background window on the sim: nothing is drawn, but every paint is
// kept as what it drew (the colour of each row, the texts with their font
// and position, where the picture went) so that tests can check it.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/backdrop.h"
#include "platform/files.h"
#include "platform/system.h"

namespace platform::sim {

struct DrawnText {
  std::string text, face;
  int height = 0;
  Colour colour;
  int x = 0, y = 0;
  TextAnchor anchor = TextAnchor::kLeftTop;
};

class SimBackdrop : public Backdrop, private Canvas {
 public:
  // The window is maximised over a screen of the machine's size, less the
  // caption bar of `captionHeight` pixels.
  SimBackdrop(const System& system, Files& files, int captionHeight);

  void Show(const std::string& caption, BackdropPainter* painter) override;
  bool LoadPicture(const std::string& path, PictureSize* size) override;
  bool IsShown() const override { return shown_; }

  // Paints again, as a window that was uncovered would.
  void Repaint();

  const std::string& caption() const { return caption_; }
  int clientWidth() const { return width_; }
  int clientHeight() const { return height_; }
  // The last paint: row y's colour, or nothing for a row left unpainted.
  const std::vector<std::optional<Colour>>& rows() const { return rows_; }
  const std::vector<DrawnText>& texts() const { return texts_; }
  const std::string& picture() const { return picture_; }
  // Where the last paint put the picture; nothing when it drew none.
  std::optional<std::pair<int, int>> picturePlace() const { return picturePlace_; }

 private:
  void FillRow(int y, int width, Colour colour) override;
  void PrintText(const std::string& text, const std::string& face, int height, Colour colour, int x,
                 int y, TextAnchor anchor) override;
  void DrawPicture(int x, int y) override;

  Files& files_;
  int width_, height_;
  bool shown_ = false;
  std::string caption_;
  BackdropPainter* painter_ = nullptr;
  std::vector<std::optional<Colour>> rows_;
  std::vector<DrawnText> texts_;
  std::string picture_;
  std::optional<std::pair<int, int>> picturePlace_;
};

}  // namespace platform::sim
