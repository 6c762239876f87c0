// Colour texts of layouts: "red,green,blue" in decimal, or "COLOR_BTNFACE".
#pragma once

#include <string>

#include "platform/widgets.h"

namespace pages {

inline constexpr const char* kButtonFaceName = "COLOR_BTNFACE";

// "%u,%u,%u" of the colour.
std::string FormatColour(platform::Colour colour);
// An empty text or "COLOR_BTNFACE" becomes the button-face colour written
// out; any other text stays as it is.
std::string ResolveColourText(const std::string& text, platform::Colour buttonFace);
// The colour of a text after ResolveColourText: three components split at
// commas, each read leniently and taken modulo 256 (missing ones are 0).
platform::Colour ParseColour(const std::string& text, platform::Colour buttonFace);

}  // namespace pages
