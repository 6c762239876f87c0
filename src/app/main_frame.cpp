#include "app/main_frame.h"

#include <cstdlib>
#include <stdexcept>

#include "app/all_users_choice.h"
#include "app/installation_run.h"
#include "app/progress_reporter.h"
#include "app/run_folders.h"
#include "app/setup_data.h"
#include "archive/compress.h"
#include "engine/condition_reader.h"
#include "engine/conditions.h"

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
  *alive_ = false;
  currentPage_ = nullptr;
  page_.reset();
  retiredPages_.clear();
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
  // BUILDING "2": the progress page runs hidden instead of the wizard.
  if (platform_.profile.Read(state_.scriptFile, "BUILDING", "2") == "Yes") state_.hiddenRun = kSet;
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
  OpenSplash();
  LogEvent("2");
  LogEvent("3");
  LogEvent("4");
  conditions_ = engine::ReadConditions(platform_.profile, state_.scriptFile, Logger());
  LogEvent("5");
  LogEvent("6");
  sequence_.LoadPageSequence(platform_.profile, state_.scriptFile);
  LogEvent("a7");
  LogEvent("a8");
  features_.LoadFeatures(platform_.profile, state_.scriptFile, Logger());
  features_.LoadMinimalFeatures(platform_.profile, state_.scriptFile, Logger());
  state_.featureCount = static_cast<int32_t>(features_.size());
  LogEvent("a9");
  RunStartPage();
  LogEvent("a10");
  background_.PrepareBackground(state_, [this](const std::string& t) { return ExpandMacros(t); });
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

void CMainFrame::OpenSplash() {
  const std::string& script = state_.scriptFile;
  if (platform_.profile.Read(script, "SPLASH", "a1") != "Yes" &&
      platform_.profile.Read(script, "SPLASH", "a5") != "Yes")
    return;
  pages::SplashSettings settings{state_.setupFolder, script, state_.diskImageMedia == kSet};
  splash_ = std::make_unique<pages::CSplash>(platform_, settings, state_.splashDone,
                                             state_.splashRelease);
  splash_->Setup();
  state_.splashShown = kSet;
}

void CMainFrame::OnPageAction(int, int, int clickCode, const std::string& name,
                              pages::CImageWindow& page, const std::string& layoutName) {
  PageCall call(*this);
  // The customer page shows the all-users choice; the frame reads it as
  // the user moves on. (The destination page resets its radio buttons
  // when it loads, so only the customer's count.)
  if (layoutName == "customer.lcd" && state_.cancelConfirmed != kSet) {
    platform::WindowHandle anyone = page.WindowByName("IDC_ANYONE");
    if (anyone != platform::kNoWindow)
      ApplyAllUsersChoice(platform_, state_, folders_,
                          platform_.widgets.Check(anyone) == platform::kChecked, Logger());
  }
  sequence_.OnPageAction(clickCode, name, layoutName);
}

void CMainFrame::RunStartPage() {
  // Entering the start page runs its conditions (there are no file actions
  // in this build).
  RunPageConditions("start.lcd");
  if (state_.diskImageMedia == kSet) return;  // support files are read from the media
  LogEvent("START INSTALL NOW");
  OpenPage("start.lcd", -1, 50, state_.hiddenRun != kSet);
  archive::CCompress compress(archive::CompressServices::From(platform_, Logger()),
                              PayloadMedia(state_));
  ProgressReporter progress(platform_.widgets, currentPage_);
  compress.SetProgressWindow(&progress);
  if (!compress.UnCompress()) TerminateSelf();
  LogEvent("DESCOMPACTOU");
  if (state_.splashShown == kSet) {
    LogEvent("PULA =255");
    state_.splashRelease = kSet;
    platform_.ui.SetTimer(this, kTimerAfterStartPage, 1000);
  } else {
    LogEvent("TerminarJanela");
    CloseCurrentPage();
  }
}

void CMainFrame::RunInstallation() {
  PageCall call(*this);
  if (installationRun_) {
    installationRun_();
    return;
  }
  // The run state goes to a fresh engine; the progress page shows its
  // status and counts its files.
  ProgressReporter progress(platform_.widgets, currentPage_);
  InstallationInputs inputs{platform_,  state_,      folders_,
                            variables_, conditions_, features_,
                            &progress,  Logger(),    [this] { return state_.userCancelled == 1; }};
  InstallationFollowUps next;
  next.showCompletePage = [this] { ShowCompletePage(); };
  next.showNextPage = [this] { ShowNextPage(); };
  next.runFinishing = [this] { RunFinishing(); };
  next.showMergeModulesPage = [this] { ShowMergeModulesPage(); };
  app::RunInstallation(inputs, next);
}

CMainFrame::PageCall::~PageCall() {
  // The calling page is off the stack once the outermost call is over.
  if (--frame_.pageCalls_ == 0 && !frame_.retiredPages_.empty()) frame_.PostRetiredCleanUp();
}

void CMainFrame::OpenPage(const std::string& layoutName, int index, int count, bool shown) {
  if (page_) RetirePage(std::move(page_));
  page_ = std::make_unique<pages::CImageWindow>(platform_, *this, &standardPages_);
  pages::CImageWindow& page = *page_;
  page.LoadPage(state_.themeFolder, layoutName, index, count);
  currentPage_ = &page;
  if (shown) page.ShowPage();
  // The progress page starts the installation a moment after it appears,
  // hidden or not; a page behaviour that sets the same timer replaces it.
  if (layoutName == "progress.lcd")
    platform_.ui.SetTimer(&page, pages::CImageWindow::kTimerInstall, 300);
  if (shown && pageShown_) pageShown_(page);
}

void CMainFrame::CloseCurrentPage() {
  if (currentPage_) currentPage_->EndDialog(platform::kIdCancel);
}

void CMainFrame::RetirePage(std::unique_ptr<pages::CImageWindow> page) {
  if (!page->ended()) page->EndDialog(platform::kIdOk);
  // A page that is gone starts nothing any more.
  platform_.ui.KillTimers(page.get());
  retiredPages_.push_back(std::move(page));
  PostRetiredCleanUp();
}

void CMainFrame::PostRetiredCleanUp() {
  std::weak_ptr<bool> alive = alive_;
  platform_.ui.Post([this, alive] {
    // An installation run pumps messages while its progress page waits on
    // the stack: nothing retired goes before the page's call is over.
    if (alive.expired() || pageCalls_ > 0) return;
    retiredPages_.clear();
  });
}

void CMainFrame::RunPageConditions(const std::string& layoutName) {
  engine::CConditionAPI api(*this, Logger());
  engine::ConditionEvaluator evaluator(conditions_, expander_, &api);
  const auto& records = conditions_.records();
  for (size_t i = 0; i < records.size() && i < conditionFired_.size(); ++i) {
    if (records[i].page.empty() || records[i].page != layoutName || conditionFired_[i]) continue;
    // Back and Next again must not repeat a message or a cancel.
    if (evaluator.EvaluateCondition(static_cast<int>(i)) == engine::kConditionHolds)
      conditionFired_[i] = true;
    if (state_.closing == kSet) break;  // the run went to the completion page
  }
}

void CMainFrame::RunFinishing() {
  if (finishing_) {
    finishing_();
    return;
  }
  finisher_.Finish();
}

void CMainFrame::ShowMergeModulesPage() {
  OpenPage("3rdparty.lcd", kOutsidePageIndex, kOutsidePageCount, true);
  platform_.ui.SetTimer(this, kTimerMergeModules, 1000);
}

bool CMainFrame::ConditionHolds(const std::string& name) const {
  return engine::ConditionEvaluator(conditions_, expander_).ConditionHolds(name);
}

void CMainFrame::OnTimer(uint32_t id) {
  switch (id) {
    case kTimerAfterStartPage:
      if (state_.splashDone != kSet) break;
      platform_.ui.KillTimer(this, id);
      CloseCurrentPage();
      ShowNextPage();
      break;
    case kTimerMergeModules:
      platform_.ui.KillTimer(this, id);
      finisher_.InstallMergeModules();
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
  // A condition's "CancelInstall();" takes the run to the completion page,
  // where only Finish is left.
  AbortToComplete();
}

void CMainFrame::ShowMessage(const std::string& text) {
  platform_.ui.ShowMessageBox(text, "", platform::kMbOk | platform::kMbIconInformation);
}

void CMainFrame::TerminateSelf() {
  platform_.process.TerminateSelf();
  std::abort();  // not reached: the process has ended
}

}  // namespace app
