// The page sequence against a host that records what it is asked to do.
#include "app/page_sequence.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/sim/sim_machine.h"
#include "support/host_files.h"
#include "support/scratch_machine.h"

namespace fs = std::filesystem;
using namespace app;

namespace {

// One recorded OpenPage call; the defaulted == lets EXPECT_EQ compare whole vectors of these field
// by field.
struct Opened {
  std::string layout;
  int index, count;
  bool shown;
  bool operator==(const Opened&) const = default;
};

// Lets gtest print a mismatch readably: {"progress.lcd", -1, 50, false} prints as
// progress.lcd#-1/50 hidden.
std::ostream& operator<<(std::ostream& out, const Opened& o) {
  return out << o.layout << "#" << o.index << "/" << o.count << (o.shown ? "" : " hidden");
}

// The event log's lines with their time and end mark taken off.
class RecordingEvents : public platform::EventSink {
 public:
  // Keeps only what follows the first ") -", skipping those three characters, then drops one
  // trailing '*': "12 ms) -SAINDO*" becomes "SAINDO". A line without ") -" is kept whole.
  void Deliver(const std::string& line) override {
    const size_t start = line.find(") -");
    std::string text = start == std::string::npos ? line : line.substr(start + 3);
    if (!text.empty() && text.back() == '*') text.pop_back();
    events.push_back(text);
  }
  std::vector<std::string> events;
};

// Performs nothing and only records each call, so tests can assert on exactly which pages were
// opened, entered, closed or finished.
class RecordingHost : public PageSequenceHost {
 public:
  void OpenPage(const std::string& layout, int index, int count, bool shown) override {
    opened.push_back({layout, index, count, shown});
  }
  void CloseCurrentPage() override { ++closes; }
  // The page is recorded before the hook runs, so a page whose conditions divert the sequence
  // still appears in entered.
  void RunPageConditions(const std::string& layout) override {
    entered.push_back(layout);
    if (onEnter) onEnter(layout);
  }
  void RunPageFileActions(const std::string& layout) override { actionPages.push_back(layout); }
  void RunFinishing() override { ++finishings; }

  std::vector<std::string> entered, actionPages;
  std::vector<Opened> opened;
  int closes = 0, finishings = 0;
  // Empty unless a test sets it; the call above checks it first. It lets a test act on the
  // sequence from inside page entry.
  std::function<void(const std::string&)> onEnter;
};

// Copies every service from the base platform except the event sink, which becomes the recorder.
// The braced list is positional, so reordering it would put services in the wrong slots.
platform::Platform WithEvents(platform::Platform base, platform::EventSink& events) {
  return {base.files, base.profile, base.registry, base.system,  base.process,  events,
          base.ui,    base.shell,   base.services, base.widgets, base.backdrop, base.http};
}

class PageSequenceTest : public ::testing::Test {
 protected:
  // Set so the checkpoint test can expect this folder among the logged lines.
  PageSequenceTest() { state.themeFolder = "D:\\theme\\"; }
  void TearDown() override { fs::remove_all(root); }

  // Writes DIALOGLIST with these names (and TOTAL1, unless given) and
  // loads it.
  void Load(const std::vector<std::string>& names, const std::string& total = "") {
    // TOTAL1 defaults to the name count, but a given total is written verbatim. For
    // {"a.lcd","b.lcd"} the text is "TOTAL1=2", "W0=a.lcd", "W1=b.lcd"; passing "many" writes
    // TOTAL1=many.
    std::string text =
        "[DIALOGLIST]\r\nTOTAL1=" + (total.empty() ? std::to_string(names.size()) : total) + "\r\n";
    for (size_t i = 0; i < names.size(); ++i)
      text += "W" + std::to_string(i) + "=" + names[i] + "\r\n";
    testsupport::WriteFile(root / "media" / "setup.inf", text);
    // Set before LoadPageSequence so the load reads the script just written.
    state.scriptFile = "D:\\setup.inf";
    sequence.LoadPageSequence();
  }
  // Returns "" before any page is opened; Next and Back report this as the page the click came
  // from.
  std::string LastLayout() const { return host.opened.empty() ? "" : host.opened.back().layout; }
  // Code 0 leaves the control name alone to decide the navigation.
  void Next() { sequence.OnPageAction(0, "IDC_NEXT", LastLayout()); }
  void Back() { sequence.OnPageAction(0, "IDC_BACK", LastLayout()); }

  // Members initialise in declaration order: services needs machine and log, run needs services,
  // state refers into run, and sequence needs run and host. Moving a line above what it uses would
  // read an unconstructed member.
  fs::path root = testsupport::MakeScratchFolder();
  std::unique_ptr<platform::sim::SimMachine> machine = testsupport::OpenMachineIn(root);
  RecordingEvents log;
  platform::Platform services = WithEvents(machine->platform(), log);
  RunContext run{services};
  SetupState& state = run.state;
  RecordingHost host;
  PageSequence sequence{run, host};
};

// Seven pages with customsetup.lcd at index 3, between setuptype.lcd (2) and ready.lcd (4); the
// skip tests depend on these positions.
const std::vector<std::string> kWizard = {"welcome.lcd",     "license.lcd", "setuptype.lcd",
                                          "customsetup.lcd", "ready.lcd",   "progress.lcd",
                                          "complete.lcd"};

}  // namespace

// A stale index of 4 is reset to -1 by loading. Names are kept as written, including empty ones
// and their case, and indexes out of range read as "".
TEST_F(PageSequenceTest, LoadsTheNamesAsWrittenAndStartsBeforeTheFirstPage) {
  state.currentPageIndex = 4;
  Load({"welcome.lcd", "", "Ready.LCD"});
  EXPECT_EQ(sequence.count(), 3);
  EXPECT_EQ(state.currentPageIndex, -1);
  EXPECT_EQ(sequence.PageAt(0), "welcome.lcd");
  EXPECT_EQ(sequence.PageAt(1), "");
  EXPECT_EQ(sequence.PageAt(2), "Ready.LCD");
  EXPECT_EQ(sequence.PageAt(3), "");
  EXPECT_EQ(sequence.PageAt(-1), "");
}

// Trace: 0, 1, 2, back to 1, then 2 and 3. Six opens, but only five entries, because the Back to
// license.lcd is not counted.
TEST_F(PageSequenceTest, NextAndBackWalkTheList) {
  Load({"welcome.lcd", "license.lcd", "readme.lcd", "complete.lcd"});
  sequence.ShowNextPage();
  Next();
  Next();
  Back();
  Next();
  Next();
  const std::vector<Opened> want = {{"welcome.lcd", 0, 4, true}, {"license.lcd", 1, 4, true},
                                    {"readme.lcd", 2, 4, true},  {"license.lcd", 1, 4, true},
                                    {"readme.lcd", 2, 4, true},  {"complete.lcd", 3, 4, true}};
  EXPECT_EQ(host.opened, want);
  EXPECT_EQ(state.currentPageIndex, 3);
  // Back does not enter a page again; Next does, every time.
  EXPECT_EQ(host.entered, (std::vector<std::string>{"welcome.lcd", "license.lcd", "readme.lcd",
                                                    "readme.lcd", "complete.lcd"}));
}

TEST_F(PageSequenceTest, ClickCodesNavigateAndOtherNamesAreIgnored) {
  Load({"a.lcd", "b.lcd", "c.lcd"});
  sequence.ShowNextPage();
  sequence.OnPageAction(kClickNext, "IDC_GO", "a.lcd");
  EXPECT_EQ(LastLayout(), "b.lcd");
  sequence.OnPageAction(kClickBack, "IDC_RETURN", "b.lcd");
  EXPECT_EQ(LastLayout(), "a.lcd");
  // Back wins over a Next code on the Back button.
  sequence.OnPageAction(kClickNext, "IDC_BACK", "a.lcd");
  EXPECT_EQ(state.currentPageIndex, 0);
  size_t before = host.opened.size();
  // With code 0, none of these names navigates or finishes.
  for (const char* name : {"IDYES", "IDNO", "IDC_BROWSE", "IDRETRY", "IDIGNORE", "IDC_OTHER"})
    sequence.OnPageAction(0, name, "a.lcd");
  sequence.OnPageAction(-1, "IDC_OTHER", "a.lcd");
  EXPECT_EQ(host.opened.size(), before);
  EXPECT_EQ(host.finishings, 0);
}

// Each Back at index 0 reopens welcome.lcd at 0 rather than going to -1.
TEST_F(PageSequenceTest, BackOnTheFirstPageShowsItAgain) {
  Load({"welcome.lcd", "license.lcd"});
  sequence.ShowNextPage();
  Back();
  Back();
  ASSERT_EQ(host.opened.size(), 3u);
  EXPECT_EQ(host.opened[1], (Opened{"welcome.lcd", 0, 2, true}));
  EXPECT_EQ(host.opened[2], (Opened{"welcome.lcd", 0, 2, true}));
  EXPECT_EQ(state.currentPageIndex, 0);
  Next();
  EXPECT_EQ(LastLayout(), "license.lcd");
}

// Each round clears the record and reloads. The choice is set only once setuptype.lcd is showing,
// so the value seen on leaving it decides: 0 or 1 jumps from 2 to 4, and Back from 4 returns to 2.
TEST_F(PageSequenceTest, TypicalAndMinimalSkipTheCustomSetupPageBothWays) {
  for (int choice : {0, 1}) {
    host.opened.clear();
    state.setupTypeChoice = -1;
    Load(kWizard);
    sequence.ShowNextPage();
    Next();
    Next();
    EXPECT_EQ(LastLayout(), "setuptype.lcd");
    state.setupTypeChoice = choice;
    Next();
    EXPECT_EQ(host.opened.back(), (Opened{"ready.lcd", 4, 7, true})) << "choice " << choice;
    Back();
    EXPECT_EQ(host.opened.back(), (Opened{"setuptype.lcd", 2, 7, true})) << "choice " << choice;
    Back();
    EXPECT_EQ(LastLayout(), "license.lcd");
  }
}

// Choice -1 (never decided) and 2 both open index 3; Back from ready.lcd lands on it again.
TEST_F(PageSequenceTest, CustomAndUndecidedShowTheCustomSetupPage) {
  for (int choice : {-1, 2}) {
    host.opened.clear();
    state.setupTypeChoice = choice;
    Load(kWizard);
    sequence.ShowNextPage();
    Next();
    Next();
    Next();
    EXPECT_EQ(host.opened.back(), (Opened{"customsetup.lcd", 3, 7, true}));
    Next();
    Back();
    EXPECT_EQ(LastLayout(), "customsetup.lcd");
  }
}

TEST_F(PageSequenceTest, BackSkipsCustomSetupOnlyWhenItIsDirectlyBefore) {
  state.setupTypeChoice = 0;
  Load({"customsetup.lcd", "welcome.lcd", "ready.lcd"});
  sequence.ShowNextPage();  // customsetup.lcd itself is not skipped by Next
  EXPECT_EQ(LastLayout(), "customsetup.lcd");
  Next();
  Next();
  Back();
  EXPECT_EQ(LastLayout(), "welcome.lcd");
  Back();  // customsetup.lcd at 0 is skipped; the index then stops at 0
  EXPECT_EQ(host.opened.back(), (Opened{"customsetup.lcd", 0, 3, true}));
}

// 25 names are cut to kMaxPages (20) and one line is logged.
TEST_F(PageSequenceTest, MoreThanTwentyPagesAreCutWithALogLine) {
  std::vector<std::string> names;
  for (int i = 0; i < 25; ++i) names.push_back("page" + std::to_string(i) + ".lcd");
  Load(names);
  EXPECT_EQ(sequence.count(), kMaxPages);
  ASSERT_FALSE(log.events.empty());
  EXPECT_EQ(log.events.back(), "DIALOGLIST TOTAL1=25: only the first 20 pages are kept");
  sequence.ShowNextPage();
  // 21 Next calls after the first show make 22 opens, at indexes 0 through 21.
  for (int i = 1; i < 22; ++i) Next();
  // Past the last kept page the pages are made from an empty name; the cut
  // names never come back.
  EXPECT_EQ(host.opened[19], (Opened{"page19.lcd", 19, 20, true}));
  EXPECT_EQ(host.opened[20], (Opened{"", 20, 20, true}));
  EXPECT_EQ(host.opened[21], (Opened{"", 21, 20, true}));
  for (const Opened& o : host.opened) EXPECT_NE(o.layout, "page20.lcd");
}

// "-5" and "many" load no pages. The 20-digit total is capped at 20 even though only W0 exists, so
// the other slots read as "".
TEST_F(PageSequenceTest, HostileTotalsLoadNothingOrStopAtTwenty) {
  Load({"a.lcd"}, "-5");
  EXPECT_EQ(sequence.count(), 0);
  Load({"a.lcd"}, "many");
  EXPECT_EQ(sequence.count(), 0);
  Load({"a.lcd"}, "99999999999999999999");
  EXPECT_EQ(sequence.count(), kMaxPages);
  EXPECT_EQ(sequence.PageAt(0), "a.lcd");
  EXPECT_EQ(sequence.PageAt(1), "");  // W1 and the rest do not exist
  Load({"a.lcd", "b.lcd"}, "1");
  EXPECT_EQ(sequence.count(), 1);
}

TEST_F(PageSequenceTest, NextPastTheEndMakesEmptyPagesAndTheIndexStaysBounded) {
  Load({"a.lcd"});
  sequence.ShowNextPage();
  for (int i = 0; i < 1000; ++i) Next();
  // After 1000 Next calls the index stays at most 1 + 2 × 20 = 41.
  EXPECT_LE(state.currentPageIndex, 1 + 2 * kMaxPages);
  EXPECT_EQ(LastLayout(), "");
}

// The first call opens a hidden progress.lcd (index -1, count 50) and enters welcome.lcd without
// opening it. The second call then opens license.lcd at index 1 as usual.
TEST_F(PageSequenceTest, HiddenRunCreatesAHiddenProgressPageOnce) {
  state.hiddenRun = kSet;
  Load({"welcome.lcd", "license.lcd", "complete.lcd"});
  sequence.ShowNextPage();
  ASSERT_EQ(host.opened.size(), 1u);
  EXPECT_EQ(host.opened[0], (Opened{"progress.lcd", -1, 50, false}));
  EXPECT_EQ(state.hiddenRun, kHiddenRunStarted);
  EXPECT_EQ(state.currentPageIndex, 0);
  EXPECT_EQ(host.entered, (std::vector<std::string>{"welcome.lcd"}));
  sequence.ShowNextPage();
  EXPECT_EQ(host.opened.back(), (Opened{"license.lcd", 1, 3, true}));
}

TEST_F(PageSequenceTest, ShowingAPageLogsTheCheckpoints) {
  Load({"welcome.lcd"});
  // Cleared after loading so that only the lines logged by the show are compared.
  log.events.clear();
  sequence.ShowNextPage();
  EXPECT_EQ(log.events,
            (std::vector<std::string>{"HERE NO SHOW NEXT DIALOG", "D:\\theme\\", "SAINDO"}));
}

// With the index still -1 after loading, entry actions run against start.lcd, not the first listed
// page.
TEST_F(PageSequenceTest, EntryActionsBeforeTheFirstPageBelongToTheStartPage) {
  Load({"welcome.lcd"});
  sequence.RunPageEntryActions();
  EXPECT_EQ(host.entered, (std::vector<std::string>{"start.lcd"}));
}

// With skipToEnd set, Next opens complete.lcd at index 3, equal to the count, without entering it
// or any other page.
TEST_F(PageSequenceTest, SkipToEndMakesNextShowTheCompletionPage) {
  Load({"welcome.lcd", "license.lcd", "ready.lcd"});
  sequence.ShowNextPage();
  state.skipToEnd = kSet;
  Next();
  EXPECT_EQ(host.opened.back(), (Opened{"complete.lcd", 3, 3, true}));
  EXPECT_EQ(host.entered.size(), 1u);  // nothing else was entered
  // ShowNextPage itself does nothing then.
  size_t before = host.opened.size();
  sequence.ShowNextPage();
  EXPECT_EQ(host.opened.size(), before);
}

// The hook aborts while license.lcd is being entered. That page is closed once and never opened,
// and complete.lcd opens at index 4, the page count.
TEST_F(PageSequenceTest, ACancellingConditionDivertsToTheCompletionPage) {
  Load({"welcome.lcd", "license.lcd", "ready.lcd", "complete.lcd"});
  host.onEnter = [&](const std::string& page) {
    if (page == "license.lcd") sequence.AbortToComplete();
  };
  sequence.ShowNextPage();
  Next();
  // The page being entered is never shown; the completion page is.
  const std::vector<Opened> want = {{"welcome.lcd", 0, 4, true}, {"complete.lcd", 4, 4, true}};
  EXPECT_EQ(host.opened, want);
  EXPECT_EQ(host.closes, 1);
  EXPECT_EQ(state.closing, kSet);
  EXPECT_EQ(state.skipToEnd, kSet);
  // Frozen: only Finish is left.
  Next();
  Back();
  sequence.OnPageAction(kClickNext, "IDC_GO", "complete.lcd");
  EXPECT_EQ(host.opened, want);
  sequence.OnPageAction(0, "IDC_FINISH", "complete.lcd");
  EXPECT_EQ(host.finishings, 1);
}

// Finish runs finishing even from the first page and opens nothing.
TEST_F(PageSequenceTest, FinishRunsFinishingOnAnyPage) {
  Load({"welcome.lcd"});
  sequence.ShowNextPage();
  sequence.OnPageAction(0, "IDC_FINISH", "welcome.lcd");
  EXPECT_EQ(host.finishings, 1);
  EXPECT_EQ(host.opened.size(), 1u);
}

// With both cancel flags set, Next neither enters nor opens license.lcd.
TEST_F(PageSequenceTest, AConfirmedCancelEntersNoFurtherPage) {
  Load({"welcome.lcd", "license.lcd"});
  sequence.ShowNextPage();
  state.userCancelled = 1;
  state.cancelConfirmed = kSet;
  Next();
  EXPECT_EQ(host.opened.size(), 1u);
  EXPECT_EQ(host.entered, (std::vector<std::string>{"welcome.lcd"}));
}

// Only exact display names map, so "install welcome" in lower case passes through unchanged.
// Unknown names and "" pass through too, and two different names both map to start.lcd.
TEST_F(PageSequenceTest, DisplayNamesMapToLayoutFiles) {
  EXPECT_EQ(PageSequence::MapPageName("Install Welcome"), "welcome.lcd");
  EXPECT_EQ(PageSequence::MapPageName("License Agreement"), "license.lcd");
  EXPECT_EQ(PageSequence::MapPageName("Readme Dialog"), "readme.lcd");
  EXPECT_EQ(PageSequence::MapPageName("Customer Information"), "customer.lcd");
  EXPECT_EQ(PageSequence::MapPageName("Destination Folder"), "destination.lcd");
  EXPECT_EQ(PageSequence::MapPageName("Setup Type"), "setuptype.lcd");
  EXPECT_EQ(PageSequence::MapPageName("Custom Setup"), "customsetup.lcd");
  EXPECT_EQ(PageSequence::MapPageName("Ready to Install"), "ready.lcd");
  EXPECT_EQ(PageSequence::MapPageName("Setup Progress"), "progress.lcd");
  EXPECT_EQ(PageSequence::MapPageName("Setup Complete"), "complete.lcd");
  EXPECT_EQ(PageSequence::MapPageName("Installation Start"), "start.lcd");
  EXPECT_EQ(PageSequence::MapPageName("Password Dialog"), "start.lcd");
  EXPECT_EQ(PageSequence::MapPageName("install welcome"), "install welcome");  // exact
  EXPECT_EQ(PageSequence::MapPageName("mypage.lcd"), "mypage.lcd");
  EXPECT_EQ(PageSequence::MapPageName(""), "");
}
