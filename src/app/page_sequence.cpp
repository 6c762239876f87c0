#include "app/page_sequence.h"

#include "engine/script_number.h"

namespace app {

namespace {

const char kSetupTypePage[] = "setuptype.lcd";
const char kCustomSetupPage[] = "customsetup.lcd";
const char kCompletePage[] = "complete.lcd";
const char kProgressPage[] = "progress.lcd";
const char kStartPage[] = "start.lcd";

// Typical and minimal installs have no feature choice to make.
bool SkipsCustomSetup(int32_t choice) {
  return choice == 0 || choice == 1;
}

}  // namespace

const std::string& PageSequence::PageAt(int index) const {
  static const std::string kNone;
  if (index < 0 || index >= count_) return kNone;
  return names_[static_cast<size_t>(index)];
}

bool PageSequence::Lists(const std::string& layoutName) const {
  for (int i = 0; i < count_; ++i)
    if (names_[static_cast<size_t>(i)] == layoutName) return true;
  return false;
}

void PageSequence::LoadPageSequence() {
  count_ = 0;
  names_.fill({});
  int total = engine::ScriptInt(run_.ReadScript("DIALOGLIST", "TOTAL1"));
  if (total > kMaxPages) {
    run_.LogEvent("DIALOGLIST TOTAL1=" + std::to_string(total) + ": only the first " +
                  std::to_string(kMaxPages) + " pages are kept");
    total = kMaxPages;
  }
  for (int i = 0; i < total; ++i)
    names_[static_cast<size_t>(count_++)] = run_.ReadScript("DIALOGLIST", "W" + std::to_string(i));
  state_.currentPageIndex = -1;
}

void PageSequence::ShowNextPage() {
  if (state_.closing == kSet || state_.skipToEnd == kSet) return;
  if (run_.options.silent && state_.hiddenRun == kHiddenRunStarted) {
    // A silent run has nobody to click the pages after the installation:
    // it finishes as Finish on the completion page would.
    host_.RunFinishing();
    return;
  }
  int32_t& index = state_.currentPageIndex;
  if (SkipsCustomSetup(state_.setupTypeChoice) && PageAt(index) == kSetupTypePage) ++index;
  // Past the end every further page is made from an empty name; stop
  // counting long before the index could wrap.
  if (index <= count_ + kMaxPages) ++index;
  RunPageEntryActions();
  if (state_.skipToEnd == kSet) return;  // an entry action diverted the run
  if (state_.hiddenRun == kSet) {
    // Once only: from now on the flag reads as clear.
    state_.hiddenRun = kHiddenRunStarted;
    host_.OpenPage(kProgressPage, kOutsidePageIndex, kOutsidePageCount, false);
    return;
  }
  run_.LogEvent("HERE NO SHOW NEXT DIALOG");
  run_.LogEvent(state_.themeFolder);
  host_.OpenPage(PageAt(index), index, count_, true);
  run_.LogEvent("SAINDO");
}

void PageSequence::ShowPreviousPage() {
  int32_t& index = state_.currentPageIndex;
  --index;
  if (SkipsCustomSetup(state_.setupTypeChoice) && PageAt(index) == kCustomSetupPage) --index;
  if (index < 1) index = 0;
  host_.OpenPage(PageAt(index), index, count_, true);
}

void PageSequence::ShowCompletePage() {
  if (state_.currentPageIndex <= count_ + kMaxPages) ++state_.currentPageIndex;
  if (run_.options.silent) {
    // After an abort or a cancel too: nobody would click Finish.
    run_.LogEvent("complete.lcd not shown: silent run");
    host_.RunFinishing();
    return;
  }
  host_.OpenPage(kCompletePage, count_, count_, true);
}

void PageSequence::AbortToComplete() {
  state_.closing = kSet;
  state_.skipToEnd = kSet;
  host_.CloseCurrentPage();
  ShowCompletePage();
}

void PageSequence::RunPageEntryActions() {
  const std::string page =
      state_.currentPageIndex == -1 ? std::string(kStartPage) : PageAt(state_.currentPageIndex);
  host_.RunPageFileActions(page);
  // A library that cancelled took the run to the completion page.
  if (state_.closing == kSet) return;
  host_.RunPageConditions(page);
}

void PageSequence::OnPageAction(int code, const std::string& action, const std::string& pageName) {
  (void)pageName;  // the sequence knows which page is current
  if (action == "IDC_FINISH") {
    host_.RunFinishing();
    return;
  }
  if (state_.closing == kSet) return;
  // A confirmed cancel also reports Next on its way out; the process ends
  // right after, and nothing bound to the next page may run for a run the
  // user has stopped.
  if (state_.cancelConfirmed == kSet) return;
  if (action == "IDC_BACK" || code == kClickBack) {
    ShowPreviousPage();
  } else if (action == "IDC_NEXT" || code == kClickNext) {
    if (state_.skipToEnd == kSet)
      ShowCompletePage();
    else
      ShowNextPage();
  }
}

std::string PageSequence::MapPageName(const std::string& displayName) {
  static const struct {
    const char* display;
    const char* layout;
  } kNames[] = {
      {"Install Welcome", "welcome.lcd"},
      {"License Agreement", "license.lcd"},
      {"Readme Dialog", "readme.lcd"},
      {"Customer Information", "customer.lcd"},
      {"Destination Folder", "destination.lcd"},
      {"Setup Type", "setuptype.lcd"},
      {"Custom Setup", "customsetup.lcd"},
      {"Ready to Install", "ready.lcd"},
      {"Setup Progress", "progress.lcd"},
      {"Setup Complete", "complete.lcd"},
      {"Installation Start", "start.lcd"},
      // The password page's actions run when the installation-start page
      // is entered.
      {"Password Dialog", "start.lcd"},
  };
  for (const auto& n : kNames)
    if (displayName == n.display) return n.layout;
  return displayName;
}

}  // namespace app
