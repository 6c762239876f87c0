// The frames of a GIF file cut apart in memory: each frame becomes a whole
// single-image GIF (the file's header, screen and global colours, the
// frame's control block, its image and the trailer) that the system picture
// loader can decode alone, with the delay and disposal that go with it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace pages {

struct GifFrame {
  std::string gif;  // a single-image GIF
  int delayCentiseconds = 0;
  int disposal = 0;  // 0 none, 1 keep, 2 background, 3 previous
  int left = 0, top = 0, width = 0, height = 0;

  // How long the frame stays: delays of 4 hundredths or less are shown as
  // 100 ms, so a zero delay cannot make the animation spin.
  int DisplayMilliseconds() const;
};

struct GifFrames {
  int width = 0, height = 0;  // the logical screen
  std::vector<GifFrame> frames;
  // What was refused or cut, in reading order; empty for a clean file.
  std::vector<std::string> notes;
  // Animated: more than one frame came out whole.
  bool Animated() const { return frames.size() > 1; }
};

// Frames kept at most; the rest of the file is left with a note.
inline constexpr size_t kMaxGifFrames = 1000;

// Never reads outside `data`. A file that is not a GIF gives no frames and
// a note; a damaged one gives the frames before the damage.
GifFrames CutGif(std::string_view data);

}  // namespace pages
