#include "app/main_frame.h"

#include <cstdlib>
#include <stdexcept>

#include "app/run_folders.h"
#include "app/setup_data.h"
#include "engine/condition_reader.h"

namespace app {

namespace {

const char kMissingScripts[] =
    "Sorry, Quillon can't find data files.\r\nsetup.nsx and data.nsx\r\nThese files must be in "
    "the same directory of setup.exe";
const char kHarborMeeting[] = "Harbor Meeting";

}  // namespace

CMainFrame::CMainFrame(platform::Platform& platform)
    : platform_(platform), log_(platform.events, platform.system) {}

CMainFrame::~CMainFrame() {
  platform_.ui.KillTimers(this);
}

container::CRijndaelFILE& CMainFrame::Cipher() {
  if (!cipher_) cipher_ = std::make_unique<container::CRijndaelFILE>(&platform_.files);
  return *cipher_;
}

template <typename Operation>
auto CMainFrame::Guarded(Operation operation) {
  try {
    return operation();
  } catch (const std::runtime_error& error) {
    // A damaged or foreign script must never pass for a good one: say what
    // the container found and stop before anything is installed.
    platform_.ui.ShowMessageBox(error.what(), "", platform::kMbOk | platform::kMbIconError);
    TerminateSelf();
  }
}

int CMainFrame::OnCreate() {
  state_.splashShown = kClear;
  state_.setupTypeChoice = -1;
  state_.launchProgramChosen = kClear;
  state_.showReadmeChosen = kClear;
  state_.fileActionCount = 0;
  PrepareRunFolders(platform_, state_);
  int loaded = Guarded([&] { return LoadScriptFiles(platform_, state_, Cipher()); });
  if (!loaded) {
    platform_.ui.ShowMessageBox(kMissingScripts, "", platform::kMbOk);
    TerminateSelf();
  }
  ReadSystemFolders(platform_, state_, folders_, Logger());
  ReadProductSettings(platform_, state_, folders_,
                      [this](const std::string& t) { return ExpandMacros(t); });
  StartSetup();
  return 0;
}

int CMainFrame::ResumeAfterPassword() {
  Guarded([&] { return LoadScriptFiles(platform_, state_, Cipher()); });
  Guarded([&] {
    DecryptPayloadArchive(platform_, state_, Cipher());
    return 0;
  });
  return StartSetup();
}

int CMainFrame::StartSetup() {
  LogEvent("1");
  LogEvent("2");
  LogEvent("3");
  LogEvent("4");
  conditions_ = engine::ReadConditions(platform_.profile, state_.scriptFile, Logger());
  LogEvent("5");
  LogEvent("6");
  state_.currentPageIndex = -1;
  LogEvent("a7");
  LogEvent("a8");
  features_.LoadFeatures(platform_.profile, state_.scriptFile, Logger());
  features_.LoadMinimalFeatures(platform_.profile, state_.scriptFile, Logger());
  state_.featureCount = static_cast<int32_t>(features_.size());
  LogEvent("a9");
  LogEvent("a10");
  LogEvent("a11");
  LogEvent("a12");
  LogEvent("13");
  if (state_.product.productName != kHarborMeeting &&
      std::atoi(platform_.profile.Read(state_.scriptFile, "MERGEMODULES", "TOTAL").c_str()) != 0)
    state_.mergeModulesPending = kSet;
  LogEvent("14");
  if (state_.splashShown != kSet) ShowNextPage();
  LogEvent("15");
  if (state_.splashShown == kSet && state_.diskImageMedia == kSet) {
    LogEvent("16");
    platform_.ui.SetTimer(this, kTimerAfterSplash, 1000);
  } else {
    return 0;
  }
  LogEvent("17");
  return 0;
}

void CMainFrame::ShowNextPage() {
  // The wizard's pages are not part of this build yet: the run ends where
  // the first page would appear.
  platform_.ui.PostQuit(0);
}

void CMainFrame::OnTimer(uint32_t id) {
  switch (id) {
    case kTimerAfterStartPage:
      if (state_.splashDone != kSet) break;
      platform_.ui.KillTimer(this, id);
      ShowNextPage();
      break;
    case kTimerMergeModules:
      platform_.ui.KillTimer(this, id);
      break;
    case kTimerAfterSplash:
      if (state_.splashDone != kSet) break;
      platform_.ui.KillTimer(this, id);
      ShowNextPage();
      break;
    case kTimerEnd:
      platform_.ui.KillTimer(this, id);
      LogEvent("timer 4");
      platform_.ui.PostQuit(0);
      LogEvent("SAI");
      break;
  }
}

void CMainFrame::CancelSetup() {
  // A condition's "CancelInstall();" ends the run as the user's cancel does.
  TerminateSelf();
}

void CMainFrame::ShowMessage(const std::string& text) {
  platform_.ui.ShowMessageBox(text, "", platform::kMbOk | platform::kMbIconInformation);
}

void CMainFrame::TerminateSelf() {
  platform_.process.TerminateSelf();
}

}  // namespace app
