// The pixel size of a picture file, read from its header: what the system
// picture loader would report for BMP, GIF, JPEG and icon files.
#pragma once

#include <string>

#include "platform/widgets.h"

namespace platform::sim {

// False when the bytes are none of those formats or the header is cut
// short or names an empty or absurd size.
bool ReadPictureSize(const std::string& bytes, PictureSize* size);

}  // namespace platform::sim
