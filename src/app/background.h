// The full-screen background a script may ask for (section BACKGROUND):
// the frame shown maximised with a vertical colour gradient, a title, a
// subtitle and a picture from the run folder.
#pragma once

#include <functional>
#include <string>

#include "app/setup_state.h"
#include "platform/platform.h"

namespace app {

// Maps one colour component by its exact text: only "0x00", "0xFF",
// "0x80" and "0xC0" are known, anything else is 0.
int BackgroundColorComponent(const std::string& text);
// "0xRR,0xGG,0xBB"; a missing component is 0.
platform::Colour BackgroundColour(const std::string& text);
// Row `row` of a gradient `height` rows high, from `top` towards `bottom`.
platform::Colour GradientRowColour(platform::Colour top, platform::Colour bottom, int row,
                                   int height);

class CBackground : public platform::BackdropPainter {
 public:
  static constexpr const char* kCaption = "Brasswick Quillon";
  static constexpr const char* kFontFace = "Times New Roman";
  static constexpr int kTitleHeight = 40;
  static constexpr int kSubtitleHeight = 20;

  explicit CBackground(platform::Platform& platform) : platform_(platform) {}

  // Shows the background unless the run is hidden or BACKGROUND "0" is
  // not "1". `expand` is the frame's macro expansion.
  void PrepareBackground(const SetupState& state,
                         const std::function<std::string(const std::string&)>& expand);
  bool enabled() const { return enabled_; }

  void PaintBackground(platform::Canvas& canvas, int width, int height) override;
  void PaintForeground(platform::Canvas& canvas) override;

 private:
  platform::Platform& platform_;
  bool enabled_ = false;
  bool hasPicture_ = false;
  std::string title_, subtitle_;
  platform::Colour top_, bottom_;
};

}  // namespace app
