// Billboards on their own user-interface thread, on the sim's virtual time:
// each picture for its seconds at its position, where pictures are found, a
// missing one, and the end, which ends the thread and destroys the window.
#include "pages/billboard.h"

#include "page_fixture.h"
#include "pages/billboard_thread.h"

namespace pages::test {
namespace {

// Lets virtual time pass on the wizard's thread.
struct Alarm : platform::TimerOwner {
  void OnTimer(uint32_t) override { rang = true; }
  bool rang = false;
};

TEST_F(PageTest, BillboardsShowEachPictureForItsSecondsThenClose) {
  fs::create_directories(root / "media" / "DiskImage2");
  fs::copy_file(fs::path(QN_TEST_DATA) / "pic.bmp", root / "media" / "run" / "one.bmp");
  fs::copy_file(fs::path(QN_TEST_DATA) / "pic.bmp", root / "media" / "DiskImage2" / "two.bmp");
  const std::string media = machine->MediaRoot();
  WriteFile(root / "media" / "run" / "setup.inf",
            "[BILLBOARDSQN]\nTOTAL=3\n"
            // Only the name counts, looked up in the run folder.
            "B0=C:\\Authoring\\Pictures\\one.bmp\nC0=5\nD0=\nE0=\n"
            "B1=two.bmp\nC1=2\nD1=100\nE1=50\n"
            "B2=missing.bmp\nC2=3\nD2=300\nE2=300\n");
  std::vector<std::string> log;
  CBillBoardTH thread(machine->platform(), {media + "run\\setup.inf", media + "run\\", media},
                      [&](const std::string& line) { log.push_back(line); });
  const uint64_t start = machine->ui().NowMs();
  thread.Start();
  ASSERT_NE(thread.show(), nullptr);
  const CBillboard& show = *thread.show();
  const platform::WindowHandle window = show.hwnd();
  ASSERT_EQ(show.count(), 3);
  EXPECT_EQ(show.shownPicture(), media + "run\\one.bmp");
  EXPECT_TRUE(widgets().IsVisible(show.hwnd()));
  const platform::sim::SimWidget* w = widgets().Find(show.hwnd());
  EXPECT_EQ(w->rect.left, 1);
  EXPECT_EQ(w->rect.top, 1);
  EXPECT_EQ(w->rect.Width(), w->pictureSize.width);

  machine->ui().PumpUntil([&] { return show.current() == 1; });
  EXPECT_EQ(machine->ui().NowMs() - start, 5000u);
  EXPECT_EQ(show.shownPicture(), media + "DiskImage2\\two.bmp");
  EXPECT_EQ(w->rect.left, 100);
  EXPECT_EQ(w->rect.top, 50);

  // The third is nowhere: the second stays for the third's seconds.
  machine->ui().PumpUntil([&] { return show.current() == 2; });
  EXPECT_EQ(machine->ui().NowMs() - start, 7000u);
  EXPECT_EQ(show.shownPicture(), media + "DiskImage2\\two.bmp");
  EXPECT_EQ(w->rect.left, 100);
  EXPECT_EQ(log, std::vector<std::string>{"billboard 2: no picture missing.bmp"});

  EXPECT_FALSE(thread.ended());

  // The show's end is the thread's: its timer and its window go with it.
  machine->ui().PumpUntil([&] { return thread.ended(); });
  EXPECT_EQ(machine->ui().NowMs() - start, 10000u);
  EXPECT_TRUE(show.ended());
  EXPECT_EQ(widgets().Find(window), nullptr);
  EXPECT_EQ(machine->ui().TimerCount(), 0u);
}

TEST_F(PageTest, BillboardsStoppedMidShowEndTheirThreadAndWindow) {
  fs::copy_file(fs::path(QN_TEST_DATA) / "pic.bmp", root / "media" / "run" / "one.bmp");
  WriteFile(root / "media" / "run" / "setup.inf", "[BILLBOARDSQN]\nTOTAL=1\nB0=one.bmp\nC0=60\n");
  const std::string media = machine->MediaRoot();
  platform::WindowHandle window = platform::kNoWindow;
  std::vector<std::string> log;
  {
    CBillBoardTH thread(machine->platform(), {media + "run\\setup.inf", media + "run\\", media},
                        [&](const std::string& line) { log.push_back(line); });
    thread.Start();
    window = thread.show()->hwnd();
    EXPECT_TRUE(widgets().IsVisible(window));
    // The wizard's thread goes on: the picture is still up a second later.
    Alarm alarm;
    machine->ui().SetTimer(&alarm, 1, 1000);
    machine->ui().PumpUntil([&] { return alarm.rang; });
    machine->ui().KillTimers(&alarm);
    EXPECT_FALSE(thread.ended());
    thread.Stop();
    EXPECT_TRUE(thread.ended());
    EXPECT_EQ(widgets().Find(window), nullptr);
    EXPECT_FALSE(thread.show()->ended());  // cut short, not played out
    EXPECT_EQ(log, std::vector<std::string>{"billboard stopped at picture 0"});
  }
  // Nothing of the show is left to fire.
  EXPECT_EQ(machine->ui().TimerCount(), 0u);
}

TEST_F(PageTest, BillboardsBeyondTheTableAreCutWithALogLine) {
  WriteFile(root / "media" / "run" / "setup.inf", "[BILLBOARDSQN]\nTOTAL=25\n");
  const std::string media = machine->MediaRoot();
  std::vector<std::string> log;
  CBillBoardTH thread(machine->platform(), {media + "run\\setup.inf", media + "run\\", media},
                      [&](const std::string& line) { log.push_back(line); });
  thread.Start();
  const CBillboard& show = *thread.show();
  const platform::WindowHandle window = show.hwnd();
  EXPECT_EQ(show.count(), CBillboard::kMaxPictures);
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log[0], "BILLBOARDSQN TOTAL=25: only the first 20 pictures are shown");
  // Pictures without seconds follow each other at once; nothing shows.
  machine->ui().PumpUntil([&] { return thread.ended(); });
  EXPECT_TRUE(show.shownPicture().empty());
  EXPECT_NE(window, platform::kNoWindow);
  EXPECT_EQ(widgets().Find(window), nullptr);
}

}  // namespace
}  // namespace pages::test
