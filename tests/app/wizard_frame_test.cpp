// The main frame walking real pages on a sim machine: clicks on page
// buttons, replaced pages going away, conditions bound to pages, the
// hidden run and the installation hook.
#include <string>
#include <vector>

#include "frame_fixture.h"

using namespace app;
using app::test::FrameTest;
using app::test::Terminated;

namespace {

// A page with the named buttons in a row.
std::string ButtonPage(const std::string& caption, const std::vector<std::string>& buttons) {
  std::string info = "[INFO]\nTOTAL=" + std::to_string(buttons.size()) + "\n";
  std::string dados = "[DADOS]\n";
  for (size_t i = 0; i < buttons.size(); ++i) {
    std::string id = std::to_string(100 + i);
    info += std::to_string(i) + "=" + std::to_string(i) + "," + std::to_string(10 + 90 * i) +
            ",10,80,24,BUTTON,,0," + id + "\n";
    dados += id + ",t=1\n" + id + ",0=Name|" + buttons[i] + "|0\n";
  }
  return "[MAINWINDOW]\ncaption=" + caption + "\nwidth=400\nheight=300\n" + info + dados;
}

// Pages of bare buttons and a script with only the product name: what the
// frame does by itself, without the standard pages' behaviour.
class WizardFrameTest : public FrameTest {
 protected:
  WizardFrameTest() { appInfo = "[APPINFO]\r\na1=Tallyo Notes\r\n"; }

  // Dialogs fall back to message boxes, so `prompts` sees every one.
  CMainFrame& Start(const std::string& script) {
    return FrameTest::Start(script, [this] { machine->widgets().SetDialogAnswerer({}); });
  }

  void WriteTheme() override {
    for (const char* page : {"welcome.lcd", "readme.lcd", "ready.lcd"})
      Theme(page, ButtonPage(page, {"IDC_BACK", "IDC_NEXT", "IDCANCEL"}));
    // The licence page lets Next through once the licence is accepted.
    Theme("license.lcd",
          ButtonPage("license.lcd", {"IDC_BACK", "IDC_NEXT", "IDCANCEL", "IDC_ACCEPTLICENSE"}));
    Theme("progress.lcd", ButtonPage("progress", {"IDCANCEL"}));
    Theme("complete.lcd", ButtonPage("complete", {"IDC_FINISH"}));
  }
};

const char kFourPages[] =
    "[DIALOGLIST]\r\nTOTAL1=4\r\nW0=welcome.lcd\r\nW1=license.lcd\r\nW2=readme.lcd\r\n"
    "W3=complete.lcd\r\n";

}  // namespace

TEST_F(WizardFrameTest, PageButtonsWalkTheListAndReplacedPagesGoAway) {
  Start(kFourPages);
  EXPECT_EQ(Shown(), "welcome.lcd");
  EXPECT_EQ(Page().pageIndex(), 0);
  EXPECT_EQ(Page().pageCount(), 4);
  platform::WindowHandle first = Page().hwnd();
  Click("IDC_NEXT");
  EXPECT_EQ(Shown(), "license.lcd");
  EXPECT_EQ(Page().pageIndex(), 1);
  // The welcome page ended its dialog and is destroyed once its click is over.
  PumpUntil([&] { return machine->widgets().Find(first) == nullptr; });
  Click("IDC_BACK");
  EXPECT_EQ(Shown(), "welcome.lcd");
  Click("IDC_BACK");
  EXPECT_EQ(Shown(), "welcome.lcd");
  EXPECT_EQ(frame().context().state.currentPageIndex, 0);
  Click("IDC_NEXT");
  Click("IDC_ACCEPTLICENSE");
  Click("IDC_NEXT");
  Click("IDC_NEXT");
  EXPECT_EQ(Shown(), "complete.lcd");
  EXPECT_EQ(Page().pageIndex(), 3);
  PumpUntil([&] { return machine->widgets().Pages().size() == 1; });
  // Finish ends the run through the frame's timer 4.
  Click("IDC_FINISH");
  EXPECT_EQ(application->Run(), 0);
}

TEST_F(WizardFrameTest, ACancellingConditionTakesTheRunToTheCompletionPage) {
  Start(std::string(kFourPages) +
        "[CONDITIONS]\r\nTOTAL=1\r\nA0=Stop\r\nB0=1\r\nC0===\r\nD0=1\r\nE0=license.lcd\r\n"
        "F0=2\r\n00=ShowMessage(Not here.);\r\n01=CancelInstall();\r\n");
  Click("IDC_NEXT");
  // The condition's message is the setup's own one-button box.
  ASSERT_EQ(prompts, (std::vector<std::string>{"Quillon|Not here. [OK]"}));
  EXPECT_EQ(Shown(), "complete.lcd");
  EXPECT_EQ(Page().pageIndex(), 4);
  EXPECT_EQ(Page().pageCount(), 4);
  EXPECT_EQ(frame().context().state.skipToEnd, kSet);
  EXPECT_EQ(frame().context().state.closing, kSet);
  // The licence page was never created.
  for (platform::WindowHandle page : machine->widgets().Pages())
    EXPECT_NE(machine->widgets().Find(page)->text, "license.lcd");
  Click("IDC_FINISH");
  EXPECT_EQ(application->Run(), kExitCancelled);
}

TEST_F(WizardFrameTest, AConditionThatHeldDoesNotRunAgainOnReentry) {
  Start(std::string(kFourPages) +
        "[CONDITIONS]\r\nTOTAL=2\r\nA0=Hi\r\nB0=<ProductName>\r\nC0===\r\nD0=Tallyo Notes\r\n"
        "E0=license.lcd\r\nF0=1\r\n00=ShowMessage(Hello.);\r\n"
        "A1=Never\r\nB1=1\r\nC1=<=\r\nD1=1\r\nE1=license.lcd\r\nF1=1\r\n10=CancelInstall();\r\n");
  Click("IDC_NEXT");
  Click("IDC_BACK");
  Click("IDC_NEXT");
  EXPECT_EQ(Shown(), "license.lcd");
  EXPECT_EQ(prompts, (std::vector<std::string>{"Quillon|Hello. [OK]"}));
  EXPECT_NE(frame().context().state.closing, kSet);
}

TEST_F(WizardFrameTest, HiddenRunStartsOnAHiddenProgressPageThenShowsTheList) {
  Start(std::string(kFourPages) + "[BUILDING]\r\n2=Yes\r\n");
  EXPECT_EQ(Page().layoutName(), "progress.lcd");
  EXPECT_EQ(Shown(), "(hidden)");
  EXPECT_EQ(Page().pageIndex(), -1);
  EXPECT_EQ(Page().pageCount(), 50);
  EXPECT_EQ(frame().context().state.hiddenRun, kHiddenRunStarted);
  // An installation run that moves on shows the list from its start.
  frame().SetInstallationRun([&] { frame().ShowNextPage(); });
  PumpUntil([&] { return Page().layoutName() != "progress.lcd"; });
  EXPECT_EQ(Shown(), "license.lcd");
}

TEST_F(WizardFrameTest, TheProgressPageRunsTheInstallationHookOnce) {
  Start("[DIALOGLIST]\r\nTOTAL1=3\r\nW0=ready.lcd\r\nW1=progress.lcd\r\nW2=complete.lcd\r\n");
  int runs = 0;
  platform::WindowHandle progress = platform::kNoWindow;
  frame().SetInstallationRun([&] {
    ++runs;
    EXPECT_EQ(Shown(), "progress.lcd");
    progress = Page().hwnd();
    frame().ShowNextPage();
    // The run pumps messages as it waits; the progress page is still on
    // the stack and must outlive this call.
    bool pumped = false;
    machine->ui().Post([&] { pumped = true; });
    PumpUntil([&] { return pumped; });
    EXPECT_NE(machine->widgets().Find(progress), nullptr);
  });
  Click("IDC_NEXT");
  EXPECT_EQ(Shown(), "progress.lcd");
  PumpUntil([&] { return Page().layoutName() == "complete.lcd"; });
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(Shown(), "complete.lcd");
  PumpUntil([&] { return machine->widgets().Find(progress) == nullptr; });
}

TEST_F(WizardFrameTest, AConfirmedCancelEndsTheProcessWithoutEnteringTheNextPage) {
  Start(std::string(kFourPages) +
        "[CONDITIONS]\r\nTOTAL=1\r\nA0=Hi\r\nB0=1\r\nC0===\r\nD0=1\r\nE0=license.lcd\r\n"
        "F0=1\r\n00=ShowMessage(Entered.);\r\n");
  machine->widgets().SetDialogAnswerer(
      [](const platform::DialogSpec&) { return std::optional<int>(platform::kIdOk); });
  EXPECT_THROW(Click("IDCANCEL"), Terminated);
  EXPECT_EQ(frame().context().state.userCancelled, 1);
  EXPECT_EQ(frame().context().state.cancelConfirmed, kSet);
  EXPECT_TRUE(prompts.empty());
  EXPECT_EQ(Page().layoutName(), "welcome.lcd");
}
