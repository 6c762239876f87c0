// The small dialogs, the splash, every demo layout and the autopilot.
#include <filesystem>

#include "page_fixture.h"
#include "pages/autopilot.h"
#include "pages/cancel_setup.h"
#include "pages/error_setup.h"
#include "pages/page_dump.h"
#include "pages/splash.h"

namespace pages::test {
namespace {

// The fixture's answer is the reply given to the next box. With 255 as the third argument, the
// recorded box offers only Cancel; the other cases use the two-argument form.
TEST_F(PageTest, ErrorBoxResults) {
  answer = platform::kIdCancel;
  CErrorSetup only(machine->platform(), "Disk full", 255);
  EXPECT_EQ(only.DoModal(), platform::kIdCancel);
  EXPECT_EQ(only.result(), CErrorSetup::kCancel);
  EXPECT_EQ(widgets().dialogs().back(), "Brasswick Quillon|Disk full|Cancel");
  answer = platform::kIdIgnore;
  CErrorSetup full(machine->platform(), "Locked");
  // Ignore comes back to the caller as kIdOk, while result() keeps it apart from the other
  // answers.
  EXPECT_EQ(full.DoModal(), platform::kIdOk);
  EXPECT_EQ(full.result(), CErrorSetup::kIgnore);
  answer = platform::kIdRetry;
  EXPECT_EQ((CErrorSetup(machine->platform(), "x").DoModal(), 0), 0);
  CErrorSetup retry(machine->platform(), "x");
  retry.DoModal();
  EXPECT_EQ(retry.result(), CErrorSetup::kRetry);
  answer.reset();  // nobody answers: the default button, Retry
  CErrorSetup none(machine->platform(), "x");
  none.DoModal();
  EXPECT_EQ(none.result(), CErrorSetup::kRetry);
}

// The language file supplies the CancelSetup labels 1 and 2, and SetupError label 3 with
// [ProductName] expanded.
TEST_F(PageTest, CancelBoxModes) {
  WriteFile(root / "media" / "language.lan",
            "[CancelSetup]\n1=Back\n2=Leave\n[SetupError]\n3=Close [ProductName]\n");
  CCancelSetup confirm(machine->platform(), driver);
  // No question in the language file: the box's own text.
  EXPECT_EQ(confirm.Build().text, "Are you sure that you want to cancel <> installation ?");
  platform::DialogSpec error =
      CCancelSetup(machine->platform(), driver, CCancelSetup::kError, "Broken").Build();
  ASSERT_EQ(error.buttons.size(), 1u);
  EXPECT_EQ(error.buttons[0].label, "Close Tallyo");
  EXPECT_EQ(error.text, "Broken");
  platform::DialogSpec message =
      CCancelSetup(machine->platform(), driver, CCancelSetup::kMessage, "Note").Build();
  // In message mode the buttons come in the order label 2, then label 1.
  EXPECT_EQ(message.buttons[0].label, "Leave");
  EXPECT_EQ(message.buttons[1].label, "Back");
  CMsg msg(machine->platform(), "Hello");
  EXPECT_EQ(msg.DoModal(), platform::kIdOk);
  // The plain message box records a different caption from the error box.
  EXPECT_EQ(widgets().dialogs().back(), "Quillon|Hello|OK");
}

// The picture and sound are setup.bmp and setup.wav in the media folder, not the names given in a2
// and a6, as the expected paths show.
TEST_F(PageTest, SplashPictureAndSoundByExtension) {
  fs::copy_file(fs::path(QN_TEST_DATA) / "pic.bmp", root / "media" / "setup.bmp");
  WriteFile(root / "media" / "setup.wav", "RIFF");
  WriteFile(root / "media" / "setup.inf",
            "[SPLASH]\na1=Yes\na2=other name.bmp\na3=3\na4=kept\na5=Yes\na6=x.wav\na7=once\n");
  int32_t done = 0, release = 0;
  std::string media = machine->MediaRoot();
  CSplash splash(machine->platform(), {media, media + "setup.inf", false}, done, release);
  splash.Setup();
  EXPECT_TRUE(splash.shown());
  EXPECT_EQ(splash.picturePath(), media + "setup.bmp");
  EXPECT_EQ(splash.keptValue(), "kept");
  const auto* w = widgets().Find(splash.hwnd());
  // pic.bmp is 40 pixels wide, so the window takes the picture's width.
  EXPECT_EQ(w->rect.Width(), 40);
  EXPECT_TRUE(splash.soundLoops());  // "once" is not "Once"
  uint64_t start = machine->ui().NowMs();
  // The sound starts only after some virtual time has passed, so the test pumps until it is
  // recorded.
  machine->ui().PumpUntil([&] { return !widgets().sounds().empty(); });
  EXPECT_EQ(widgets().sounds()[0], "loop " + media + "setup.wav");
  // Released five seconds after the sound began (at 6.5 s): closes at the
  // next tick of the 3 s timer.
  struct Release : platform::TimerOwner {
    int32_t* flag;
    void OnTimer(uint32_t) override { *flag = 255; }
  } releaser;
  releaser.flag = &release;
  machine->ui().SetTimer(&releaser, 1, 5000);
  machine->ui().PumpUntil([&] { return done == 255; });
  machine->ui().KillTimers(&releaser);
  EXPECT_EQ(machine->ui().NowMs() - start, 9000u);
  EXPECT_TRUE(splash.closed());
  EXPECT_FALSE(widgets().IsVisible(splash.hwnd()));
}

// Release is already 255, so done must come without anyone releasing the splash.
TEST_F(PageTest, SplashWithoutPictureStillReportsDone) {
  WriteFile(root / "media" / "setup.inf", "[SPLASH]\na1=No\na5=Yes\na6=s.wav\na7=Once\n");
  int32_t done = 0, release = 255;
  std::string media = machine->MediaRoot();
  CSplash splash(machine->platform(), {media, media + "setup.inf", true}, done, release);
  splash.Setup();
  EXPECT_FALSE(splash.shown());
  EXPECT_TRUE(splash.soundPath().empty());  // no setup.wav: no sound
  machine->ui().PumpUntil([&] { return done == 255; });
  EXPECT_TRUE(widgets().sounds().empty());
}

// Control 1000 carries the wait text; Close destroys the window, so Find returns null afterwards.
TEST_F(PageTest, WaitBoxShowsItsText) {
  CWait wait(machine->platform());
  wait.Create();
  EXPECT_TRUE(widgets().IsVisible(wait.hwnd()));
  EXPECT_EQ(widgets().Text(widgets().ControlById(wait.hwnd(), 1000)), CWait::kText);
  platform::WindowHandle h = wait.hwnd();
  wait.Close();
  EXPECT_EQ(widgets().Find(h), nullptr);
}

// Copies every demo theme file first so layouts find their bitmaps. Each .lcd then loads as page 1
// of 5 and must raise no driver event or prompt, must hold at least one record, and must give a
// window to every record.
TEST_F(PageTest, EveryDemoLayoutLoadsAndDumps) {
  fs::path demo = fs::path(QN_SOURCE_DIR) / "examples" / "demo" / "theme";
  for (const auto& entry : fs::directory_iterator(demo))
    fs::copy_file(entry.path(), root / "media" / "theme" / entry.path().filename(),
                  fs::copy_options::overwrite_existing);
  int layouts = 0;
  for (const auto& entry : fs::directory_iterator(demo)) {
    if (entry.path().extension() != ".lcd") continue;
    ++layouts;
    std::string name = entry.path().filename().string();
    Load(name, "", 1, 5);
    EXPECT_TRUE(driver.events.empty()) << name << ": " << driver.events.front();
    EXPECT_TRUE(prompts.empty()) << name << ": " << prompts.front();
    EXPECT_GT(page->recordCount(), 0) << name;
    std::string dump = DumpPage(*page);
    EXPECT_EQ(dump.rfind("page " + name + " \"", 0), 0u) << dump;
    // The dump has a header line starting with page, the name and a quote, plus one newline-ended
    // line per record.
    EXPECT_EQ(static_cast<int>(std::count(dump.begin(), dump.end(), '\n')),
              page->recordCount() + 1);
    for (int i = 0; i < page->recordCount(); ++i)
      EXPECT_NE(page->WindowOf(i), platform::kNoWindow) << name << " " << i;
  }
  // Keeps the loop from passing with no checks when the demo folder holds few layouts.
  EXPECT_GE(layouts, 15);
  // A page whose bitmap lies beside it shows it.
  Load("welcome.lcd", "", 0, 5);
  EXPECT_TRUE(widgets().Find(page->WindowOf(0))->pictureSize.width > 0);
  // The exact dump line: record index, name, kind, window id, rectangle, caption, then the
  // visible, enabled and check state.
  EXPECT_NE(DumpPage(*page).find("  6 IDC_NEXT BUTTON 3001 (312,330,392,353) \"&Next >\" "
                                 "visible enabled unchecked"),
            std::string::npos)
      << DumpPage(*page);
}

class AutopilotTest : public PageTest {
 protected:
  void TearDown() override {
    pilot.reset();  // before the machine whose timers it holds
    PageTest::TearDown();
  }
  // Parses the script and asserts that it parses. It builds a pilot whose hooks read the driver's
  // current page, append to output and overwrite failure, and routes every message box and dialog
  // to the pilot. It then pumps until the pilot finishes or fails. Calling Run again replaces the
  // pilot and its answerers; output and failure are not cleared.
  void Run(const std::string& script) {
    std::vector<AutopilotStep> steps;
    std::string error;
    ASSERT_TRUE(Autopilot::Parse(script, &steps, &error)) << error;
    pilot = std::make_unique<Autopilot>(
        machine->platform(),
        Autopilot::Hooks{[this] { return driver.current; },
                         [this](const std::string& text) { output += text; },
                         [this](const std::string& text) { failure = text; }},
        steps);
    machine->ui().SetPromptAnswerer([this](const std::string& c, const std::string& t,
                                           unsigned type) { return pilot->AnswerBox(c, t, type); });
    widgets().SetDialogAnswerer(
        [this](const platform::DialogSpec& layout) { return pilot->AnswerDialog(layout); });
    pilot->Start();
    machine->ui().PumpUntil([this] { return pilot->finished() || pilot->failed(); });
  }
  std::unique_ptr<Autopilot> pilot;
  std::string output, failure;
};

// Loaded as page 1 of 5. The preloaded answer Cancel is used by the box that ESCAPE raises, and
// dump writes the page dump into output.
TEST_F(AutopilotTest, DrivesAPage) {
  CopyData("allkinds.lcd");
  CopyData("items.txt", "run");
  Load("allkinds.lcd", "", 1, 5);
  page->ShowPage();
  Run("# a page with every kind\n"
      "wait allkinds.lcd\n"
      "type IDC_SETTINGS my text here\n"
      "choose IDC_LANGUAGE second\n"
      "click IDC_AGREE\n"
      "answer Cancel\n"
      "key ESCAPE\n"
      "dump\n"
      "click IDC_NEXT\n");
  EXPECT_TRUE(pilot->finished()) << failure;
  EXPECT_EQ(Model("IDC_SETTINGS").text, "my text here");
  EXPECT_EQ(Model("IDC_LANGUAGE").text, "second");
  EXPECT_EQ(Model("IDC_AGREE").check, platform::kChecked);
  EXPECT_NE(output.find("IDC_AGREE CHECKBOX 3000"), std::string::npos) << output;
  EXPECT_NE(output.find("\"my text here\""), std::string::npos) << output;
  ASSERT_EQ(driver.actions.size(), 2u);  // the check box, then Next
  EXPECT_EQ(driver.actions[1].name, "IDC_NEXT");
  EXPECT_EQ(driver.actions[1].clickCode, 1);
}

TEST_F(AutopilotTest, AStepThatPumpsMessagesRunsOnce) {
  // One pumps messages for two seconds, as a modal dialog's loop would;
  // the autopilot's ticks inside that loop must not click again.
  Load("p.lcd", SimpleLayout({"1,1,80,23,BUTTON,", "90,1,80,23,BUTTON,"}, {"IDC_ONE", "IDC_TWO"}));
  page->ShowPage();
  // Clicking IDC_ONE spins the UI loop for two virtual seconds inside the action itself.
  driver.onAction = [this](const Action& action) {
    if (action.name != "IDC_ONE") return;
    uint64_t until = machine->ui().NowMs() + 2000;
    machine->ui().PumpUntil([&] { return machine->ui().NowMs() >= until; });
  };
  Run("wait p.lcd\nclick IDC_ONE\nclick IDC_TWO\n");
  EXPECT_TRUE(pilot->finished()) << failure;
  // Exactly two actions shows that the ticks inside the nested loop did not click IDC_ONE again.
  ASSERT_EQ(driver.actions.size(), 2u);
  EXPECT_EQ(driver.actions[0].name, "IDC_ONE");
  EXPECT_EQ(driver.actions[1].name, "IDC_TWO");
}

// Each Run reuses the loaded page, and each failure reads "autopilot line N (step): reason".
TEST_F(AutopilotTest, FailsClearly) {
  Load("p.lcd", SimpleLayout({"1,1,80,23,BUTTON,"}, {"IDC_NEXT"}));
  page->ShowPage();
  Run("wait p.lcd\nclick IDC_MISSING\n");
  EXPECT_TRUE(pilot->failed());
  EXPECT_EQ(failure,
            "autopilot line 2 (click IDC_MISSING): no control named IDC_MISSING on page p.lcd");
  // A wait that never matches fails after 60 s of virtual time and names the page actually shown.
  Run("wait other.lcd\n");
  EXPECT_EQ(failure,
            "autopilot line 1 (wait other.lcd): expected page other.lcd, but after 60 s the page "
            "is p.lcd");
  // ESCAPE raises a box with OK and Cancel, so the preloaded Retry has no matching button.
  Run("answer Retry\nkey ESCAPE\n");
  EXPECT_NE(failure.find("has no button Retry (buttons: OK, Cancel)"), std::string::npos)
      << failure;
  // An answer still unused when the script ends is a failure.
  Run("answer OK\n");
  EXPECT_EQ(failure, "autopilot line 1 (answer OK): no message box or dialog came to be answered");
  // A second answer or browse queued before the first is used fails on the later line.
  Run("answer OK\nanswer Yes\n");
  EXPECT_EQ(failure, "autopilot line 2 (answer Yes): the answer on line 1 was never used");
  Run("browse C:\\A\nbrowse C:\\B\n");
  EXPECT_EQ(failure, "autopilot line 2 (browse C:\\B): the browse on line 1 was never used");
  std::vector<AutopilotStep> steps;
  std::string error;
  // Parse rejects unknown commands, choose without a value, and key SPACE.
  EXPECT_FALSE(Autopilot::Parse("wait x\nfly away\n", &steps, &error));
  EXPECT_EQ(error, "line 2: unknown command 'fly'");
  EXPECT_FALSE(Autopilot::Parse("choose IDC_X\n", &steps, &error));
  EXPECT_FALSE(Autopilot::Parse("key SPACE\n", &steps, &error));
  // "click " plus 5000 characters goes past the 4096-character line limit.
  EXPECT_FALSE(Autopilot::Parse("wait x\nclick " + std::string(5000, 'X') + "\n", &steps, &error));
  EXPECT_EQ(error, "line 2: longer than 4096 characters");
}

}  // namespace
}  // namespace pages::test
