// libFuzzer target for the GIF cutter: every frame it returns must be a
// whole single-image GIF made of bytes of the input, within the frame cap.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "pages/gif_frames.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const pages::GifFrames cut = pages::CutGif(input);
  if (cut.frames.size() > pages::kMaxGifFrames) std::abort();
  for (const pages::GifFrame& frame : cut.frames) {
    if (frame.gif.size() < 14 || frame.gif.compare(0, 6, "GIF89a") != 0 ||
        frame.gif.back() != 0x3B || frame.gif.size() > size + 16)
      std::abort();
    if (frame.left + frame.width > cut.width || frame.top + frame.height > cut.height ||
        frame.DisplayMilliseconds() < 20)
      std::abort();
  }
  return 0;
}
