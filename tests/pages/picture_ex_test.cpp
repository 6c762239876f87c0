// The animated picture on the sim's virtual time: what is drawn when, with
// each frame's delay and disposal; damaged and foreign files; and the
// animation ending with its window.
#include "pages/picture_ex.h"

#include "page_fixture.h"
#include "pages/splash.h"

namespace pages::test {
namespace {

std::string Word(int value) {
  return {static_cast<char>(value & 0xFF), static_cast<char>(value >> 8 & 0xFF)};
}

std::string Head(int width, int height) {
  return std::string("GIF89a") + Word(width) + Word(height) + std::string("\x80\x00\x00", 3) +
         std::string("\x00\x00\x00\xff\xff\xff", 6);
}

std::string Frame(int delay, int disposal, int left, int top, int width, int height) {
  return std::string("\x21\xf9\x04", 3) + static_cast<char>(disposal << 2) + Word(delay) +
         std::string("\x00\x00", 2) + "\x2c" + Word(left) + Word(top) + Word(width) + Word(height) +
         std::string("\x00\x02\x02\x4c\x01\x00", 6);
}

class PictureExTest : public PageTest {
 protected:
  void SetUp() override {
    PageTest::SetUp();
    page = widgets().CreatePage(platform::PageWindowSpec{"", {0, 0, 300, 300}, 0x80000000u, 0},
                                nullptr);
    holder = widgets().CreateControl(
        page, platform::ControlSpec{platform::WidgetClass::kStatic, 1003, {5, 7, 6, 8}, 0, 0, ""});
  }
  const std::vector<std::string>& drawn() { return widgets().Find(holder)->surfaceLog; }
  std::string Face() {
    const platform::Colour c = widgets().ButtonFaceColour();
    return std::to_string(c.red) + "," + std::to_string(c.green) + "," + std::to_string(c.blue);
  }
  uint64_t Elapsed() const { return machine->ui().NowMs() - start; }

  platform::WindowHandle page = platform::kNoWindow, holder = platform::kNoWindow;
  uint64_t start = 0;
};

TEST_F(PictureExTest, FramesAreDrawnWithTheirDelaysAndDisposal) {
  const std::string gif = Head(8, 8) + Frame(50, 1, 0, 0, 8, 8) + Frame(3, 2, 2, 2, 4, 4) +
                          Frame(20, 3, 1, 1, 6, 6) + Frame(65535, 0, 0, 0, 8, 8) +
                          Frame(0, 2, 3, 3, 2, 2) + "\x3b";
  std::vector<std::string> log;
  CPictureEx picture(machine->platform(), holder, [&](const std::string& l) { log.push_back(l); });
  ASSERT_TRUE(picture.LoadFromMemory(gif));
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(picture.frameCount(), 5);
  // The holder takes the picture's size where it stands.
  EXPECT_EQ(widgets().Find(holder)->rect, (platform::Rect{5, 7, 13, 15}));
  start = machine->ui().NowMs();
  picture.Draw();
  EXPECT_TRUE(picture.animating());
  const std::string fill = "fill 0,0 8x8 " + Face();
  EXPECT_EQ(drawn(), (std::vector<std::string>{fill, "draw 0,0 8x8"}));

  auto upTo = [&](int frame) {
    machine->ui().PumpUntil([&] { return picture.shownFrame() == frame; });
    return Elapsed();
  };
  // 50 hundredths: half a second; disposal 1 leaves the frame.
  EXPECT_EQ(upTo(1), 500u);
  // 3 hundredths play as 100 ms; disposal 2 clears the frame's area to the
  // background; disposal 3 saves what lies under the next frame first.
  EXPECT_EQ(upTo(2), 600u);
  // 20 hundredths; the area is put back as it was before that frame.
  EXPECT_EQ(upTo(3), 800u);
  // A delay of 655 seconds waits ten.
  EXPECT_EQ(upTo(4), 10800u);
  machine->ui().PumpUntil([&] { return !picture.animating(); });
  EXPECT_EQ(Elapsed(), 10900u);
  // Played once; the last frame stays: its disposal is not applied.
  EXPECT_EQ(drawn(),
            (std::vector<std::string>{fill, "draw 0,0 8x8", "draw 2,2 4x4",
                                      "fill 2,2 4x4 " + Face(), "save 1,1 6x6", "draw 1,1 6x6",
                                      "restore 1,1 6x6", "draw 0,0 8x8", "draw 3,3 2x2"}));
  EXPECT_EQ(machine->ui().TimerCount(), 0u);
  EXPECT_GE(widgets().Find(holder)->invalidations, 5);
}

TEST_F(PictureExTest, DamagedOrForeignFilesAreStillOrNotShown) {
  CPictureEx picture(machine->platform(), holder);
  auto stillAfterDraw = [&] {
    picture.Draw();
    return !picture.animating() && machine->ui().TimerCount() == 0;
  };
  // Not a picture at all: nothing, and no surface.
  EXPECT_FALSE(picture.LoadFromMemory("this is not a picture"));
  EXPECT_TRUE(stillAfterDraw());
  EXPECT_TRUE(drawn().empty());
  // A GIF cut short inside its second image: the file shown still.
  const std::string two = Head(8, 8) + Frame(10, 0, 0, 0, 8, 8) + Frame(10, 0, 0, 0, 8, 8);
  ASSERT_TRUE(picture.LoadFromMemory(two.substr(0, two.size() - 9)));
  EXPECT_EQ(picture.frameCount(), 0);
  EXPECT_TRUE(stillAfterDraw());
  EXPECT_EQ(drawn().back(), "draw 0,0 8x8");
  // A damaged screen size asks for no surface of gigabytes.
  EXPECT_FALSE(picture.LoadFromMemory(Head(65535, 65535) + Frame(10, 0, 0, 0, 8, 8) +
                                      Frame(10, 0, 0, 0, 8, 8) + "\x3b"));
  EXPECT_TRUE(stillAfterDraw());
  // A frame larger than the screen is left out (an unknown extension block
  // before it is passed over): the one frame left is shown still.
  const std::string unknown = std::string("\x21\x99\x02zz\x00", 6);
  ASSERT_TRUE(picture.LoadFromMemory(Head(8, 8) + Frame(10, 0, 0, 0, 8, 8) + unknown +
                                     Frame(10, 0, 4, 4, 300, 300) + "\x3b"));
  EXPECT_EQ(picture.frameCount(), 0);
  EXPECT_TRUE(stillAfterDraw());
  EXPECT_EQ(drawn(), (std::vector<std::string>{"fill 0,0 8x8 " + Face(), "draw 0,0 8x8"}));
  // Ten thousand frames of no delay: the first thousand, 100 ms each.
  std::string many = Head(8, 8);
  for (int i = 0; i < 10000; ++i) many += Frame(0, 0, 0, 0, 8, 8);
  ASSERT_TRUE(picture.LoadFromMemory(many + "\x3b"));
  EXPECT_EQ(picture.frameCount(), static_cast<int>(kMaxGifFrames));
  start = machine->ui().NowMs();
  picture.Draw();
  machine->ui().PumpUntil([&] { return !picture.animating(); });
  EXPECT_EQ(Elapsed(), 100000u);
  // A picture that is not a GIF is shown still in its own pixel size.
  fs::copy_file(fs::path(QN_TEST_DATA) / "pic.bmp", root / "media" / "pic.bmp");
  ASSERT_TRUE(picture.Load(machine->MediaRoot() + "pic.bmp"));
  EXPECT_EQ(widgets().Find(holder)->rect.Width(), picture.Size().width);
  EXPECT_TRUE(stillAfterDraw());
  EXPECT_EQ(drawn().back(), "draw 0,0 " + std::to_string(picture.Size().width) + "x" +
                                std::to_string(picture.Size().height));
}

TEST_F(PictureExTest, TheAnimationEndsWithItsWindow) {
  // The demo's own splash: a frame and three squares, a second apart.
  fs::copy_file(
      fs::path(QN_TEST_DATA) / ".." / ".." / ".." / "examples" / "demo" / "media" / "setup.gif",
      root / "media" / "setup.gif");
  WriteFile(root / "media" / "setup.inf", "[SPLASH]\na1=Yes\na2=any name.gif\na3=1\n");
  const std::string media = machine->MediaRoot();
  int32_t done = 0, release = 0;
  auto splash = std::make_unique<CSplash>(
      machine->platform(), SplashSettings{media, media + "setup.inf", false}, done, release);
  splash->Setup();
  ASSERT_TRUE(splash->shown());
  EXPECT_EQ(splash->picture().frameCount(), 4);
  EXPECT_EQ(widgets().Find(splash->hwnd())->rect.Width(), 160);
  start = machine->ui().NowMs();
  machine->ui().PumpUntil([&] { return splash->picture().shownFrame() == 2; });
  EXPECT_EQ(Elapsed(), 2000u);
  EXPECT_EQ(widgets().Find(splash->pictureWindow())->surfaceLog.back(), "draw 62,32 36x36");
  // The splash goes mid-animation: its timers and the animation's with it.
  splash.reset();
  EXPECT_EQ(machine->ui().TimerCount(), 0u);

  // The holder destroyed under a playing picture: the next frame finds no
  // window and the animation stops instead of drawing into nothing.
  std::string gif = Head(8, 8);
  for (int i = 0; i < 4; ++i) gif += Frame(100, 2, 0, 0, 8, 8);
  CPictureEx picture(machine->platform(), holder);
  ASSERT_TRUE(picture.LoadFromMemory(gif + "\x3b"));
  picture.Draw();
  widgets().Destroy(page);
  machine->ui().PumpUntil([&] { return !picture.animating(); });
  EXPECT_EQ(picture.shownFrame(), 0);
  EXPECT_EQ(machine->ui().TimerCount(), 0u);
}

}  // namespace
}  // namespace pages::test
