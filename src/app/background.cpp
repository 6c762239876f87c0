/*
 * Draws the optional full-screen backdrop from the script's BACKGROUND entries. PrepareBackground
 * reads the title, subtitle, two colours and a picture name into members, sets enabled_, and
 * passes itself to the backdrop's Show. The platform then calls PaintBackground and
 * PaintForeground, which draw only from those members and draw nothing while enabled_ is still
 * false.
 */
#include "app/background.h"

#include <sstream>

namespace app {

namespace {

// Clamps to 0..255: 300 gives 255 and -4 gives 0.
uint8_t Component(int value) {
  return static_cast<uint8_t>(value < 0 ? 0 : value > 255 ? 255 : value);
}

// The file name part of a path as written in the script.
std::string FileNamePart(const std::string& path) {
  size_t slash = path.find_last_of("\\/");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

int BackgroundColorComponent(const std::string& text) {
  if (text == "0x00") return 0;
  if (text == "0xFF") return 255;
  if (text == "0x80") return 128;
  if (text == "0xC0") return 192;
  return 0;
}

// Only the first three comma-separated parts count, and each must match exactly: "0xFF,0x80, 0xC0"
// gives {255,128,0}, because " 0xC0" carries a blank.
platform::Colour BackgroundColour(const std::string& text) {
  int parts[3] = {0, 0, 0};
  std::istringstream in(text);
  std::string part;
  for (int i = 0; i < 3 && std::getline(in, part, ','); ++i)
    parts[i] = BackgroundColorComponent(part);
  return {Component(parts[0]), Component(parts[1]), Component(parts[2])};
}

platform::Colour GradientRowColour(platform::Colour top, platform::Colour bottom, int row,
                                   int height) {
  if (height <= 0) return top;
  auto step = [&](uint8_t from, uint8_t to) {
    // Integer arithmetic with truncation. From 0 to 255 over 100 rows, row 50 gives 255*50/100 =
    // 127, and the last row (99) gives 252, so the bottom colour itself is never drawn.
    return Component(from + (to - from) * row / height);
  };
  return {step(top.red, bottom.red), step(top.green, bottom.green), step(top.blue, bottom.blue)};
}

void CBackground::PrepareBackground(const SetupState& state,
                                    const std::function<std::string(const std::string&)>& expand) {
  platform::Profile& profile = platform_.profile;
  const std::string& script = state.scriptFile;
  // Returning here leaves enabled_ false, so both paint methods do nothing.
  if (state.hiddenRun == kSet || profile.Read(script, "BACKGROUND", "0") != "1") return;
  title_ = profile.Read(script, "BACKGROUND", "1");
  subtitle_ = profile.Read(script, "BACKGROUND", "2");
  top_ = BackgroundColour(profile.Read(script, "BACKGROUND", "3"));
  bottom_ = BackgroundColour(profile.Read(script, "BACKGROUND", "4"));
  std::string pictureFile = profile.Read(script, "BACKGROUND", "5");
  enabled_ = true;
  // The picture was unpacked into the run folder with the support files.
  if (!pictureFile.empty()) {
    // Only the file name part is kept, so "art\logo.bmp" is looked for as logo.bmp in the run
    // folder.
    std::string path =
        expand("<TempFolder>\\" + state.runFolderName + "\\" + FileNamePart(pictureFile));
    uint32_t attributes = platform_.files.GetAttributes(path);
    // The picture counts only if the path exists, is not a folder and loads; when it does not, the
    // background is still shown without it.
    hasPicture_ = attributes != platform::kInvalidAttributes &&
                  !(attributes & platform::kAttrDirectory) &&
                  platform_.backdrop.LoadPicture(path, nullptr);
  }
  platform_.backdrop.Show(kCaption, this);
}

void CBackground::PaintBackground(platform::Canvas& canvas, int width, int height) {
  if (!enabled_) return;
  for (int row = 0; row < height; ++row)
    canvas.FillRow(row, width, GradientRowColour(top_, bottom_, row, height));
  const platform::Colour white{255, 255, 255};
  // The title is anchored at its top-left corner at (24,14); the subtitle is anchored at its
  // bottom-right corner, 100 pixels from the right edge and 50 from the bottom.
  canvas.PrintText(title_, kFontFace, kTitleHeight, white, 24, 14, platform::TextAnchor::kLeftTop);
  canvas.PrintText(subtitle_, kFontFace, kSubtitleHeight, white, width - 100, height - 50,
                   platform::TextAnchor::kRightBottom);
}

void CBackground::PaintForeground(platform::Canvas& canvas) {
  if (enabled_ && hasPicture_) canvas.DrawPicture(10, 10);
}

}  // namespace app
