// Clicks, keys, timers and the cancel confirmation of a page.
#include "page_fixture.h"

namespace pages::test {
namespace {

// Each button sits at 1,1 with a size of 80x23 and points to DADOS section 100+i. The extra lines
// are appended to DADOS unchanged.
std::string ButtonLayout(int count, const std::vector<std::string>& extra = {}) {
  std::string info = "[INFO]\nTOTAL=" + std::to_string(count) + "\n";
  for (int i = 0; i < count; ++i)
    info += std::to_string(i) + "=" + std::to_string(i) + ",1,1,80,23,BUTTON,,0," +
            std::to_string(100 + i) + "\n";
  std::string dados = "[DADOS]\n";
  for (const std::string& line : extra) dados += line + "\n";
  return "[MAINWINDOW]\nwidth=100\nheight=100\n" + info + dados;
}

// One button: name, action, parameter, and optional further properties.
std::string OneButton(const std::string& name, const std::string& action,
                      const std::vector<std::string>& more = {}) {
  // The t= count is 9 plus the extras. Indices 2 to 6 are left undefined, and the extras take
  // indices 9 onward.
  std::vector<std::string> lines = {"100,t=" + std::to_string(9 + more.size()),
                                    "100,0=Name|" + name + "|0", "100,1=Caption|" + name + "|0",
                                    "100,7=Action|" + action + "|0",
                                    "100,8=Run App|C:\\tool.exe|0"};
  for (size_t i = 0; i < more.size(); ++i)
    lines.push_back("100," + std::to_string(9 + i) + "=" + more[i]);
  return ButtonLayout(1, lines);
}

TEST_F(PageTest, NextWithoutOnClickReachesTheDriverAndEndsThePage) {
  Load("welcome.lcd", OneButton("IDC_NEXT", "[Do Nothing]"));
  page->ShowPage();
  Click("IDC_NEXT");
  ASSERT_EQ(driver.actions.size(), 1u);
  // Window ids are 3000 plus the record index, so the first control is 3000.
  EXPECT_EQ(driver.actions[0].windowId, 3000);
  EXPECT_EQ(driver.actions[0].recordIndex, 0);
  // With no On Click property, the driver receives -1.
  EXPECT_EQ(driver.actions[0].clickCode, -1);
  EXPECT_EQ(driver.actions[0].name, "IDC_NEXT");
  EXPECT_EQ(driver.actions[0].layout, "welcome.lcd");
  // Clicking IDC_NEXT ends the page and hides its window.
  EXPECT_TRUE(page->ended());
  EXPECT_FALSE(widgets().IsVisible(page->hwnd()));
}

TEST_F(PageTest, OnClickCodeOfACustomButtonDoesNotEndThePage) {
  Load("p.lcd", OneButton("IDC_MINE", "[Do Nothing]", {"On Click|1 - Next|0"}));
  Click("IDC_MINE");
  ASSERT_EQ(driver.actions.size(), 1u);
  // The click code is the number before the dash in "1 - Next".
  EXPECT_EQ(driver.actions[0].clickCode, 1);
  EXPECT_FALSE(page->ended());
  // The last match wins; a value without a dash is 0; an empty one is -1.
  Load("p.lcd", OneButton("IDC_MINE", "x", {"Mouse Click|2 - Back|0", "On Click|7|0"}));
  Click("IDC_MINE");
  EXPECT_EQ(driver.actions.back().clickCode, 0);
  Load("p.lcd", OneButton("IDC_MINE", "x", {"On Click||0", "On Click|2-|0"}));
  Click("IDC_MINE");
  EXPECT_EQ(driver.actions.back().clickCode, -1);
}

TEST_F(PageTest, TheZeroDashRuleAndTheLocalActions) {
  // "10 - ..." contains "0 -": no local action, the driver is told.
  Load("p.lcd", OneButton("IDC_MINE", "10 - Custom"));
  Click("IDC_MINE");
  // The fixture keeps one driver across Load calls, so the action counts in this test are
  // cumulative.
  EXPECT_EQ(driver.actions.size(), 1u);
  // Minimise: nothing reaches the driver, even for IDC_NEXT.
  Load("p.lcd", OneButton("IDC_NEXT", "2 - Minimize Window"));
  page->ShowPage();
  Click("IDC_NEXT");
  EXPECT_EQ(driver.actions.size(), 1u);
  // A minimise acts only on the page window through the sim widgets.
  EXPECT_TRUE(widgets().Find(page->hwnd())->minimized);
  EXPECT_FALSE(page->ended());
  // Run App opens the parameter through the shell; the driver is not told.
  WriteFile(root / "machine" / "drives" / "c" / "tool.exe", "MZ");
  Load("p.lcd", OneButton("IDC_RUN", "3 - Run App"));
  Click("IDC_RUN");
  EXPECT_EQ(driver.actions.size(), 1u);
  // The sim machine logs each shell launch in launched.log.
  std::ifstream launched(root / "machine" / "launched.log");
  std::string log((std::istreambuf_iterator<char>(launched)), {});
  EXPECT_NE(log.find("C:\\tool.exe"), std::string::npos) << log;
  // Close Window asks first; answering Cancel keeps everything.
  answer = platform::kIdCancel;
  Load("p.lcd", OneButton("IDC_CLOSE", "1 - Close Window"));
  Click("IDC_CLOSE");
  EXPECT_EQ(prompts.size(), 1u);
  EXPECT_EQ(driver.actions.size(), 1u);
}

// Ids run from 3000 to 3031. The test shows that a click on the last one, 3031, produces no
// action, while 3030 still reaches the driver.
TEST_F(PageTest, OnlyTheFirst31IdsReachTheHandler) {
  std::string info = "[INFO]\nTOTAL=32\n";
  for (int i = 0; i < 32; ++i) {
    // The mix is 15 buttons, 15 check boxes and 2 radios, so no kind overflows its pool of 15.
    const char* kind = i < 15 ? "BUTTON" : i < 30 ? "CHECKBOX" : "RADIO";
    info += std::to_string(i) + "=" + std::to_string(i) + ",1,1,80,23," + kind + ",,0," +
            std::to_string(100 + i) + "\n";
  }
  std::string dados = "[DADOS]\n100,t=1\n100,0=Name|IDC_LAST|0\n101,t=1\n101,0=Name|IDC_EDGE|0\n";
  Load("p.lcd", "[MAINWINDOW]\nwidth=10\nheight=10\n" + info + dados);
  ASSERT_EQ(page->recordCount(), 32);
  EXPECT_EQ(page->FindControl("IDC_LAST"), 3031);
  EXPECT_EQ(page->FindControl("IDC_EDGE"), 3030);
  Click("IDC_LAST");
  EXPECT_TRUE(driver.actions.empty());
  Click("IDC_EDGE");
  ASSERT_EQ(driver.actions.size(), 1u);
  EXPECT_EQ(driver.actions[0].windowId, 3030);
  // Other notification codes are not clicks.
  page->OnCommand(3030, platform::kNotifySelectionChange);
  EXPECT_EQ(driver.actions.size(), 1u);
}

TEST_F(PageTest, CheckBoxesToggleAndRadiosDoNot) {
  Load("p.lcd", SimpleLayout({"1,1,80,16,CHECKBOX,", "1,1,80,16,RADIO,"}, {"IDC_BOX", "IDC_RAD"}));
  Click("IDC_BOX");
  EXPECT_EQ(Model("IDC_BOX").check, platform::kChecked);
  // Forces the indeterminate state so the next click can be shown to go to checked, not unchecked.
  widgets().SetCheck(page->WindowByName("IDC_BOX"), platform::kIndeterminate);
  Click("IDC_BOX");
  EXPECT_EQ(Model("IDC_BOX").check, platform::kChecked);
  Click("IDC_BOX");
  EXPECT_EQ(Model("IDC_BOX").check, platform::kUnchecked);
  Click("IDC_RAD");
  EXPECT_EQ(Model("IDC_RAD").check, platform::kUnchecked);
  // All four clicks, on the check box and the radio alike, reach the driver.
  EXPECT_EQ(driver.actions.size(), 4u);
}

// Records each hook call in order. allow is returned by BeforeDriver, so a test can refuse the
// driver call.
class Behaviour : public PageBehaviour {
 public:
  void OnStandardClick(CImageWindow&, const std::string& name) override { calls.push_back(name); }
  bool BeforeDriver(CImageWindow&) override {
    calls.push_back("check");
    return allow;
  }
  void AfterDriver(CImageWindow&, const std::string& name) override {
    calls.push_back("after " + name);
  }
  std::vector<std::string> calls;
  bool allow = true;
};

TEST_F(PageTest, NameHandlingOrder) {
  Behaviour behaviour;
  // Builds the page directly instead of through the fixture's Load, so that the behaviour is
  // attached to it.
  auto load = [&](const std::string& name) {
    WriteFile(root / "media" / "theme" / "n.lcd", OneButton(name, "[Do Nothing]"));
    page = std::make_unique<CImageWindow>(machine->platform(), driver, &behaviour);
    page->LoadPage(theme, "n.lcd", 1, 5);
  };
  load("IDC_BROWSE");
  Click("IDC_BROWSE");
  load("IDC_TYPICAL");
  Click("IDC_TYPICAL");
  load("IDC_SETLANGUAGE");
  Click("IDC_SETLANGUAGE");
  // Of the three clicks, only IDC_SETLANGUAGE reaches the driver, and its AfterDriver entry comes
  // last.
  EXPECT_EQ(behaviour.calls, (std::vector<std::string>{"IDC_BROWSE", "check", "IDC_TYPICAL",
                                                       "check", "after IDC_SETLANGUAGE"}));
  ASSERT_EQ(driver.actions.size(), 1u);
  EXPECT_EQ(driver.actions[0].name, "IDC_SETLANGUAGE");
  // With BeforeDriver returning false, IDC_NEXT neither tells the driver nor ends the page.
  behaviour.allow = false;
  load("IDC_NEXT");
  Click("IDC_NEXT");
  EXPECT_EQ(driver.actions.size(), 1u);
  EXPECT_FALSE(page->ended());
}

TEST_F(PageTest, EscapeAsksAndCancelKeepsThePage) {
  // This is written at the path the driver reports as LanguageFile. Entry 0 is the question, and 1
  // and 2 are the button labels.
  WriteFile(root / "media" / "language.lan",
            "[CancelSetup]\n0=Really cancel [ProductName]?\n1=No way\n2=Yes, stop\n");
  Load("p.lcd", ButtonLayout(1, {"100,t=1", "100,0=Name|IDCANCEL|0"}));
  page->ShowPage();
  answer = platform::kIdCancel;
  widgets().SendKey(page->hwnd(), platform::kVkEscape);
  ASSERT_EQ(widgets().dialogs().size(), 1u);
  // The dialog record holds caption, text and buttons separated by bars, with the buttons listed
  // as entry 2 then entry 1.
  EXPECT_EQ(widgets().dialogs()[0], "Brasswick Quillon|Really cancel Tallyo?|Yes, stop,No way");
  EXPECT_TRUE(driver.actions.empty());
  EXPECT_EQ(driver.userCancelled, 0);
  EXPECT_TRUE(widgets().IsVisible(page->hwnd()));
  EXPECT_TRUE(Model("IDCANCEL").enabled);

  // OK: flags, the cancel button disabled, the driver told, the process ends.
  answer = platform::kIdOk;
  // The terminate hook throws Terminated, so the end of the process surfaces as an exception from
  // Click.
  EXPECT_THROW(Click("IDCANCEL"), Terminated);
  EXPECT_EQ(driver.userCancelled, 1);
  EXPECT_EQ(driver.cancelConfirmed, 255);
  EXPECT_FALSE(Model("IDCANCEL").enabled);
  ASSERT_EQ(driver.actions.size(), 1u);
  EXPECT_EQ(driver.actions[0].name, "IDC_NEXT");
  // After a confirmed cancel, the driver receives IDC_NEXT with window id 0 and click code 0, not
  // the cancel button's own id.
  EXPECT_EQ(driver.actions[0].windowId, 0);
  EXPECT_EQ(driver.actions[0].clickCode, 0);
}

TEST_F(PageTest, EnterOnAFinishPageGoesNextAfterHalfASecond) {
  Load("done.lcd", ButtonLayout(1, {"100,t=1", "100,0=Name|IDC_FINISH|0"}));
  EXPECT_TRUE(widgets().sentKeys().empty());
  widgets().SendKey(page->hwnd(), platform::kVkReturn);
  EXPECT_TRUE(driver.actions.empty());
  uint64_t start = machine->ui().NowMs();
  // PumpUntil advances the sim's virtual time, so the elapsed time below is exact.
  machine->ui().PumpUntil([&] { return !driver.actions.empty(); });
  EXPECT_EQ(machine->ui().NowMs() - start, 500u);
  EXPECT_EQ(driver.actions[0].name, "IDC_NEXT");
  EXPECT_TRUE(page->ended());
  // Without a finish button Enter is swallowed and nothing happens.
  Load("other.lcd", ButtonLayout(1, {"100,t=1", "100,0=Name|IDC_NEXT|0"}));
  widgets().SendKey(page->hwnd(), platform::kVkReturn);
  EXPECT_FALSE(page->ended());
}

TEST_F(PageTest, InstallTimerRunsTheInstallationThenEndsThePage) {
  Load("progress.lcd", ButtonLayout(1, {"100,t=1", "100,0=Name|IDC_FINISH|0"}));
  // The install timer runs the driver's installation once and then ends the page.
  machine->ui().SetTimer(page.get(), CImageWindow::kTimerInstall, 300);
  machine->ui().PumpUntil([&] { return page->ended(); });
  EXPECT_EQ(driver.installations, 1);
  // The focus-finish timer sends a Tab key to the widgets.
  machine->ui().SetTimer(page.get(), CImageWindow::kTimerFocusFinish, 10);
  size_t keys = widgets().sentKeys().size();
  machine->ui().PumpUntil([&] { return widgets().sentKeys().size() > keys; });
  EXPECT_EQ(widgets().sentKeys().back(), platform::kVkTab);
}

}  // namespace
}  // namespace pages::test
