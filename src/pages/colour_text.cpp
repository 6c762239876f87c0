/*
 * Converts between Colour values and "red,green,blue" texts, where an empty text or the
 * button-face name stands for the button-face colour passed in.
 */
#include "pages/colour_text.h"

#include "pages/layout_text.h"

namespace pages {

std::string FormatColour(platform::Colour c) {
  return std::to_string(c.red) + "," + std::to_string(c.green) + "," + std::to_string(c.blue);
}

std::string ResolveColourText(const std::string& text, platform::Colour buttonFace) {
  if (text.empty() || text == kButtonFaceName) return FormatColour(buttonFace);
  return text;
}

platform::Colour ParseColour(const std::string& text, platform::Colour buttonFace) {
  std::vector<std::string> parts = SplitFields(ResolveColourText(text, buttonFace), ',', 3);
  uint8_t component[3] = {0, 0, 0};
  for (size_t i = 0; i < parts.size() && i < 3; ++i)
    component[i] = static_cast<uint8_t>(static_cast<unsigned>(LenientInt(parts[i])) % 256u);
  return platform::Colour{component[0], component[1], component[2]};
}

}  // namespace pages
