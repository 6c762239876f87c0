// The pixel size of a picture file, read from its header: what the system
// picture loader would report for BMP, GIF, JPEG and icon files.
#pragma once

#include <string>

#include "platform/files.h"
#include "platform/widgets.h"

namespace platform::sim {

// False when the bytes are none of those formats or the header is cut
// short or names an empty or absurd size.
bool ReadPictureSize(const std::string& bytes, PictureSize* size);

// The same for a file of the machine; false when it is missing, a folder
// or unreadable.
bool ReadPictureFileSize(const Files& files, const std::string& path, PictureSize* size);

}  // namespace platform::sim
