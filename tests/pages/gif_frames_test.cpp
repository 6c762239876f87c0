// The GIF cutter: frames with their delays and disposal, each a GIF of its
// own, and the damaged files it must survive.
#include "pages/gif_frames.h"

#include <gtest/gtest.h>

namespace pages {
namespace {

std::string Word(int value) {
  return {static_cast<char>(value & 0xFF), static_cast<char>(value >> 8 & 0xFF)};
}

// An 8x8 screen with two global colours.
std::string Head() {
  return std::string("GIF89a") + Word(8) + Word(8) + std::string("\x80\x00\x00", 3) +
         std::string("\x00\x00\x00\xff\xff\xff", 6);
}

std::string Control(int delay, int disposal) {
  return std::string("\x21\xf9\x04", 3) + static_cast<char>(disposal << 2) + Word(delay) +
         std::string("\x00\x00", 2);
}

std::string Image(int left, int top, int width, int height) {
  return "\x2c" + Word(left) + Word(top) + Word(width) + Word(height) +
         std::string("\x00\x02\x02\x4c\x01\x00", 6);
}

TEST(GifFrames, FramesCarryTheirDelayAndDisposalAndStandAlone) {
  const std::string comment = std::string("\x21\xfe\x03hey\x00", 7);
  const std::string application = std::string("\x21\xff\x0bNETSCAPE2.0\x03\x01\x00\x00\x00", 19);
  const std::string file = Head() + application + Control(10, 1) + Image(0, 0, 8, 8) + comment +
                           Control(0, 2) + Image(2, 2, 4, 4) + Control(65535, 3) +
                           Image(0, 0, 8, 8) + "\x3b";
  const GifFrames cut = CutGif(file);
  EXPECT_TRUE(cut.notes.empty());
  EXPECT_EQ(cut.width, 8);
  EXPECT_EQ(cut.height, 8);
  ASSERT_EQ(cut.frames.size(), 3u);
  EXPECT_TRUE(cut.Animated());
  EXPECT_EQ(cut.frames[0].delayCentiseconds, 10);
  EXPECT_EQ(cut.frames[0].DisplayMilliseconds(), 100);
  EXPECT_EQ(cut.frames[0].disposal, 1);
  EXPECT_EQ(cut.frames[1].delayCentiseconds, 0);
  EXPECT_EQ(cut.frames[1].DisplayMilliseconds(), 100);  // a zero delay does not spin
  EXPECT_EQ(cut.frames[1].disposal, 2);
  EXPECT_EQ(cut.frames[1].left, 2);
  EXPECT_EQ(cut.frames[1].width, 4);
  EXPECT_EQ(cut.frames[2].DisplayMilliseconds(), 655350);
  EXPECT_EQ(cut.frames[2].disposal, 3);
  // Each frame: the file's screen and colours, its own control block and
  // image, and the trailer; nothing of the other frames or extensions.
  EXPECT_EQ(cut.frames[1].gif, Head() + Control(0, 2) + Image(2, 2, 4, 4) + "\x3b");
  EXPECT_EQ(cut.frames[0].gif, Head() + Control(10, 1) + Image(0, 0, 8, 8) + "\x3b");
}

TEST(GifFrames, DamagedFilesGiveTheFramesBeforeTheDamage) {
  EXPECT_TRUE(CutGif("BM not a gif at all").frames.empty());
  EXPECT_EQ(CutGif("BM not a gif at all").notes, std::vector<std::string>{"not a GIF file"});
  EXPECT_TRUE(CutGif("").frames.empty());
  EXPECT_TRUE(CutGif(Head().substr(0, 15)).frames.empty());  // colours cut short

  const std::string two =
      Head() + Control(5, 0) + Image(0, 0, 8, 8) + Control(5, 0) + Image(0, 0, 8, 8) + "\x3b";
  // Cut anywhere: never more than the whole frames before the cut.
  for (size_t size = 0; size < two.size(); ++size) {
    const GifFrames cut = CutGif(std::string_view(two).substr(0, size));
    EXPECT_LE(cut.frames.size(), 2u) << size;
    EXPECT_FALSE(cut.notes.empty()) << size;
  }
  EXPECT_EQ(CutGif(two.substr(0, two.size() - 3)).frames.size(), 1u);

  // A frame beyond the screen is left out; an unknown block ends the file.
  const GifFrames outside =
      CutGif(Head() + Image(4, 4, 8, 8) + Image(0, 0, 0, 8) + Image(0, 0, 8, 8) + "\x07junk");
  ASSERT_EQ(outside.frames.size(), 1u);
  ASSERT_EQ(outside.notes.size(), 3u);
  EXPECT_EQ(outside.notes[0], "frame 0 lies outside the screen and is left out");
  EXPECT_EQ(outside.notes[2].rfind("unknown block 7", 0), 0u);
}

TEST(GifFrames, TenThousandFramesAreCutToTheTable) {
  std::string file = Head();
  for (int i = 0; i < 10000; ++i) file += Control(1, 0) + Image(0, 0, 8, 8);
  file += "\x3b";
  const GifFrames cut = CutGif(file);
  EXPECT_EQ(cut.frames.size(), kMaxGifFrames);
  EXPECT_EQ(cut.notes, std::vector<std::string>{"only the first 1000 frames are kept"});
}

}  // namespace
}  // namespace pages
