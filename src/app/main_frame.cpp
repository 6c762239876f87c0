#include "app/main_frame.h"

#include <cstdlib>
#include <stdexcept>

#include "app/all_users_choice.h"
#include "app/install_mode.h"
#include "app/install_rights.h"
#include "app/installation_run.h"
#include "app/language_files.h"
#include "app/operating_system_name.h"
#include "app/progress_reporter.h"
#include "app/run_folders.h"
#include "app/setup_data.h"
#include "app/system_requirements.h"
#include "app/variable_resolver.h"
#include "archive/compress.h"
#include "engine/condition_reader.h"
#include "engine/conditions.h"
#include "engine/harbor_meeting.h"
#include "engine/script_number.h"
#include "pages/error_setup.h"

namespace app {

namespace {

const char kMissingScripts[] =
    "Sorry, Quillon can't find data files.\r\nsetup.nsx and data.nsx\r\nThese files must be in "
    "the same directory of setup.exe";

std::string UnpackFailureText(int status) {
  switch (status) {
    case archive::kCompressNoReader:
      return "the cabinet reader could not start";
    case archive::kCompressCannotOpen:
      return "the cabinet cannot be opened";
    case archive::kCompressNotCabinet:
      return "the file is not a cabinet";
    case archive::kCompressCannotDestroy:
      return "the cabinet reader did not close";
    default:
      return "a damaged cabinet, a file that could not be written (a full disk?) or a name "
             "Windows refuses";
  }
}

}  // namespace

CMainFrame::CMainFrame(platform::Platform& platform) : run_(platform) {}

CMainFrame::~CMainFrame() {
  platform_.ui.KillTimers(this);
  // A show still running ends with the run: its thread quits and is waited
  // for, its window destroyed.
  billboard_.reset();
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
  SetupState& state = run_.state;
  state.splashShown = kClear;
  state.setupTypeChoice = -1;
  state.launchProgramChosen = kClear;
  state.showReadmeChosen = kClear;
  state.fileActionCount = 0;
  PrepareRunFolders(run_);
  int loaded = Guarded([&] { return LoadScriptFiles(run_, Cipher()); });
  if (!loaded) {
    run_.outcome.Fail("setup.nsx or data.nsx is missing from the setup folder");
    platform_.ui.ShowMessageBox(kMissingScripts, "", platform::kMbOk);
    TerminateSelf();
  }
  ReadSystemFolders(run_);
  // BUILDING "2" among them: the progress page runs hidden instead of the
  // wizard.
  ReadProductSettings(run_);
  // The product name is known: the log gets its file, the lines so far
  // first.
  run_.OpenLog();
  ReadOperatingSystemName(run_);
  if (!unattended_.Prepare()) return EndUnattendedRun();
  if (AskPassword()) return 0;  // the password page resumes the start
  if (SelectLanguage()) return 0;
  StartSetup();
  return 0;
}

int CMainFrame::AskPassword() {
  if (!password_.Lock()) return 0;
  if (AnswerPassword()) return 1;
  LogEvent("Password page");
  OpenPage("password.lcd", kOutsidePageIndex, kOutsidePageCount, true);
  return 1;
}

int CMainFrame::AnswerPassword() {
  const std::optional<SetupAnswers>& answers = unattended_.answers();
  if (answers && answers->password) {
    if (password_.Accepts(*answers->password, nullptr)) {
      LogEvent("Password: accepted");
      run_.log.Line("Password: accepted, given by the answer file");
      ResumeAfterPassword();
      return 1;
    }
    unattended_.Fail("The setup is locked and the answer file's password was not accepted");
    EndUnattendedRun();
    return 1;
  }
  if (!unattended_.silent()) return 0;
  unattended_.Fail(
      "The setup is locked by a password and no answer file gives it: a silent run cannot ask");
  EndUnattendedRun();
  return 1;
}

pages::PasswordVerdict CMainFrame::VerifyPassword(pages::CImageWindow& page) {
  PageCall call(*this);
  const platform::WindowHandle field = page.WindowByName("IDC_PASSWORDTEXT");
  const std::string typed =
      field == platform::kNoWindow ? std::string() : platform_.widgets.Text(field);
  if (typed.empty() || password_.checking()) return pages::PasswordVerdict::kEmpty;
  if (!password_.Accepts(typed, &page)) {
    LogEvent("Password: wrong entry");
    return pages::PasswordVerdict::kWrong;
  }
  LogEvent("Password: accepted");
  ResumeAfterPassword();
  return pages::PasswordVerdict::kCorrect;
}

int CMainFrame::ResumeAfterPassword() {
  int loaded = Guarded([&] { return LoadScriptFiles(run_, Cipher()); });
  if (!loaded) {
    // The media went away while the page was up.
    run_.outcome.Fail("setup.nsx or data.nsx went from the setup folder");
    platform_.ui.ShowMessageBox(kMissingScripts, "", platform::kMbOk);
    TerminateSelf();
  }
  Guarded([&] {
    DecryptPayloadArchive(run_, Cipher());
    return 0;
  });
  return StartSetup();
}

int CMainFrame::SelectLanguage() {
  const std::string method = run_.ReadScript("APPINFO", "METHOD");
  if (!unattended_.answeredLanguageFile().empty()) {
    run_.state.languageFile = unattended_.answeredLanguageFile();
    run_.log.Line("Language: " + run_.state.languageFile + ", given by the answer file");
    ApplyLanguage();
    return 1;
  }
  if (method == "Ask User" && unattended_.silent()) {
    run_.log.Line("Language: a silent run keeps the default language file " +
                  run_.state.languageFile);
    return 0;
  }
  if (method == "Ask User") {
    LogEvent("Language page");
    OpenPage("askuser.lcd", kOutsidePageIndex, kOutsidePageCount, true);
    return 1;
  }
  if (method != "Auto-Detect") return 0;
  const uint16_t id = platform_.system.SystemDefaultUILanguage();
  if (id == 0) return 0;
  const std::string file =
      LanguageFilePath(platform_.files, run_.folders.currentDirectory, LanguageNameFor(id));
  if (platform_.files.Exists(file)) {
    run_.state.languageFile = file;
  } else {
    // No file for this language: the pages, boxes and requirement messages
    // keep the default language rather than lose every text.
    LogEvent("Language: no " + file + " for the system language " + std::to_string(id) +
             "; the default language file stays");
  }
  ApplyLanguage();
  return 1;
}

void CMainFrame::ApplyChosenLanguage(const std::string& languageFile) {
  PageCall call(*this);
  run_.state.languageFile = languageFile;
  ApplyLanguage();
}

int CMainFrame::ApplyLanguage() {
  LogEvent("Language: " + run_.state.languageFile);
  RewriteLayoutCaptions(run_);
  return StartSetup();
}

int CMainFrame::StartSetup() {
  LogEvent("1");
  OpenSplash();
  LogEvent("2");
  if (!CheckSystemRequirements(run_, *this))
    return EndRunAtStart("the machine does not meet the system requirements");
  LogEvent("3");
  if (!CheckInstallRights(run_, *this))
    return EndRunAtStart("the setup needs administrator rights");
  LogEvent("4");
  SetupState& state = run_.state;
  const std::string& script = state.scriptFile;
  run_.conditions = engine::ReadConditions(platform_.profile, script, run_.Logger());
  LogEvent("5");
  if (!HandleInstallMode(run_))
    return EndRunAtStart("the folder of the previous version was not found");
  LogEvent("6");
  sequence_.LoadPageSequence();
  LogEvent("a7");
  fileActions_.LoadFileActions();
  LogEvent("a8");
  run_.features.LoadFeatures(platform_.profile, script, run_.Logger());
  run_.features.LoadMinimalFeatures(platform_.profile, script, run_.Logger());
  unattended_.ApplyAnswers(sequence_);
  LogEvent("a9");
  RunStartPage();
  LogEvent("a10");
  background_.PrepareBackground(state, [this](const std::string& t) { return ExpandMacros(t); });
  LogEvent("a11");
  if (engine::ScriptInt(run_.ReadScript("BILLBOARDSQN", "TOTAL")) > 0 && !unattended_.silent()) {
    pages::BillboardSettings settings{state.scriptFile, state.runFolder,
                                      run_.folders.currentDirectory};
    billboard_ = std::make_unique<pages::CBillBoardTH>(
        platform_, settings, [this](const std::string& text) { LogEvent(text); });
    billboard_->Start();
  }
  LogEvent("a12");
  ResolveVariables(run_);
  LogEvent("13");
  if (!engine::IsHarborMeeting(run_.folders.productName) &&
      std::atoi(run_.ReadScript("MERGEMODULES", "TOTAL").c_str()) != 0)
    state.mergeModulesPending = kSet;
  LogEvent("14");
  if (state.splashShown != kSet) ShowNextPage();
  LogEvent("15");
  if (state.splashShown == kSet && state.diskImageMedia == kSet) {
    LogEvent("16");
    platform_.ui.SetTimer(this, kTimerAfterSplash, 1000);
  } else {
    return 0;
  }
  LogEvent("17");
  return 0;
}

int CMainFrame::EndUnattendedRun() {
  platform_.ui.PostQuit(run_.outcome.status());
  return 0;
}

int CMainFrame::EndRunAtStart(const std::string& why) {
  // The check has shown its message; no page comes and nothing is
  // installed.
  run_.outcome.Fail(why);
  platform_.ui.PostQuit(run_.outcome.status());
  return -1;
}

void CMainFrame::OpenSplash() {
  SetupState& state = run_.state;
  if (unattended_.silent()) return;  // no window of the setup's own appears
  if (run_.ReadScript("SPLASH", "a1") != "Yes" && run_.ReadScript("SPLASH", "a5") != "Yes") return;
  pages::SplashSettings settings{run_.folders.currentDirectory, state.scriptFile,
                                 state.diskImageMedia == kSet};
  splash_ =
      std::make_unique<pages::CSplash>(platform_, settings, state.splashDone, state.splashRelease);
  splash_->Setup();
  state.splashShown = kSet;
}

void CMainFrame::OnPageAction(int, int, int clickCode, const std::string& name,
                              pages::CImageWindow& page, const std::string& layoutName) {
  PageCall call(*this);
  // The customer page shows the all-users choice; the frame reads it as
  // the user moves on. (The destination page resets its radio buttons
  // when it loads, so only the customer's count.)
  if (layoutName == "customer.lcd" && run_.state.cancelConfirmed != kSet) {
    platform::WindowHandle anyone = page.WindowByName("IDC_ANYONE");
    if (anyone != platform::kNoWindow)
      ApplyAllUsersChoice(run_, platform_.widgets.Check(anyone) == platform::kChecked);
  }
  sequence_.OnPageAction(clickCode, name, layoutName);
}

void CMainFrame::RunStartPage() {
  // Entering the start page runs what is bound to it.
  SetupState& state = run_.state;
  RunPageFileActions("start.lcd");
  if (state.closing == kSet) return;  // a library cancelled: only Finish is left
  RunPageConditions("start.lcd");
  if (state.diskImageMedia == kSet) return;  // support files are read from the media
  LogEvent("START INSTALL NOW");
  OpenPage("start.lcd", -1, 50, state.hiddenRun != kSet);
  archive::CompressServices services = archive::CompressServices::From(platform_, run_.Logger());
  services.nobodyToAsk = NobodyToInsertDisks(run_);
  archive::CCompress compress(std::move(services), run_.PayloadMedia());
  ProgressReporter progress(platform_.widgets, currentPage_);
  compress.SetProgressWindow(&progress);
  if (!compress.UnCompress()) {
    EndWithReason(
        "setup files could not be unpacked from " + run_.PayloadMedia().CabinetPath() + ": " +
        (compress.Problem().empty() ? UnpackFailureText(compress.Status()) : compress.Problem()) +
        " (" + std::to_string(compress.FilesDone()) + " files unpacked)");
  }
  LogEvent("DESCOMPACTOU");
  if (state.splashShown == kSet) {
    LogEvent("PULA =255");
    state.splashRelease = kSet;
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
  // The run goes to a fresh engine; the progress page shows its status and
  // counts its files.
  ProgressReporter progress(platform_.widgets, currentPage_);
  app::RunInstallation(run_, &progress, *this);
}

CMainFrame::PageCall::~PageCall() {
  // The calling page is off the stack once the outermost call is over.
  if (--frame_.pageCalls_ == 0 && !frame_.retiredPages_.empty()) frame_.PostRetiredCleanUp();
}

void CMainFrame::OpenPage(const std::string& layoutName, int index, int count, bool shown) {
  if (page_) RetirePage(std::move(page_));
  page_ = std::make_unique<pages::CImageWindow>(platform_, *this, &standardPages_);
  pages::CImageWindow& page = *page_;
  page.LoadPage(run_.state.themeFolder, layoutName, index, count);
  currentPage_ = &page;
  if (layoutName == "complete.lcd" && !unattended_.silent()) unattended_.ApplyLaunchAnswers(&page);
  if (shown) page.ShowPage();
  // The progress page starts the installation a moment after it appears,
  // hidden or not; a page behaviour that sets the same timer replaces it.
  if (layoutName == "progress.lcd")
    platform_.ui.SetTimer(&page, pages::CImageWindow::kTimerInstall, PauseForAPerson(300));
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
  engine::CConditionAPI api(*this, run_.Logger());
  engine::ConditionEvaluator evaluator(run_.conditions, run_.macros(), &api);
  const auto& records = run_.conditions.records();
  for (size_t i = 0; i < records.size() && i < conditionFired_.size(); ++i) {
    if (records[i].page.empty() || records[i].page != layoutName || conditionFired_[i]) continue;
    // Back and Next again must not repeat a message or a cancel.
    if (evaluator.EvaluateCondition(static_cast<int>(i)) == engine::kConditionHolds)
      conditionFired_[i] = true;
    if (run_.state.closing == kSet) break;  // the run went to the completion page
  }
}

void CMainFrame::RunFinishing() {
  if (unattended_.silent()) {
    // Nobody clicks Finish twice: a cancel from the Finish actions that
    // leads back here finishes nothing again.
    if (silentFinishStarted_) return;
    silentFinishStarted_ = true;
    unattended_.ApplyLaunchAnswers(nullptr);
  }
  unattended_.SaveAnswers(sequence_);
  if (finishing_) {
    finishing_();
    return;
  }
  finisher_.Finish();
}

void CMainFrame::ShowMergeModulesPage() {
  OpenPage("3rdparty.lcd", kOutsidePageIndex, kOutsidePageCount, !unattended_.silent());
  platform_.ui.SetTimer(this, kTimerMergeModules, PauseForAPerson(1000));
}

void CMainFrame::EndRunSoon() {
  platform_.ui.SetTimer(this, kTimerEnd, PauseForAPerson(400));
}

uint32_t CMainFrame::PauseForAPerson(uint32_t milliseconds) const {
  // The pauses let a page be seen before the run moves on; a silent run
  // shows none, and a deployment waiting on it should not wait for nothing.
  return unattended_.silent() ? 0 : milliseconds;
}

void CMainFrame::OnTimer(uint32_t id) {
  switch (id) {
    case kTimerAfterStartPage:
      if (run_.state.splashDone != kSet) break;
      platform_.ui.KillTimer(this, id);
      CloseCurrentPage();
      ShowNextPage();
      break;
    case kTimerMergeModules:
      platform_.ui.KillTimer(this, id);
      finisher_.InstallMergeModules();
      break;
    case kTimerAfterSplash:
      if (run_.state.splashDone != kSet) break;
      platform_.ui.KillTimer(this, id);
      ShowNextPage();
      break;
    case kTimerEnd:
      platform_.ui.KillTimer(this, id);
      LogEvent("timer 4");
      // A run that finished after a failure must not exit as installed.
      platform_.ui.PostQuit(run_.outcome.status());
      LogEvent("SAI");
      break;
  }
}

void CMainFrame::SetCancelConfirmed(int32_t value) {
  run_.state.cancelConfirmed = value;
  // The process ends at once after a confirmed cancel: the show goes first,
  // its thread quit and waited for rather than cut off mid-picture.
  if (value == kSet && billboard_) billboard_->Stop();
}

void CMainFrame::CancelSetup() {
  // A condition's "CancelInstall();" takes the run to the completion page,
  // where only Finish is left.
  run_.outcome.Cancel("a condition cancelled the installation (CancelInstall)");
  AbortToComplete();
}

void CMainFrame::ShowMessage(const std::string& text) {
  pages::CMsg(platform_, text).DoModal();
}

void CMainFrame::EndWithReason(const std::string& reason) {
  LogEvent(reason);
  run_.outcome.Fail(reason);
  platform_.process.SayWhyEnding(reason);
  TerminateSelf();
}

void CMainFrame::TerminateSelf() {
  platform_.process.TerminateSelf();
  std::abort();  // not reached: the process has ended
}

}  // namespace app
