// CMainFrame: the driver of the whole run. It prepares the run folders and
// the scripts when it is created, starts the setup sequence, carries the
// run from stage to stage with its four timers, and owns the wizard page
// that is shown.
#pragma once

#include <bitset>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/background.h"
#include "app/file_actions.h"
#include "app/finishing.h"
#include "app/frame_page_host.h"
#include "app/page_sequence.h"
#include "app/run_context.h"
#include "app/setup_password.h"
#include "app/unattended_setup.h"
#include "app/wizard_navigator.h"
#include "container/rijndael_file.h"
#include "engine/condition_api.h"
#include "engine/conditions.h"
#include "pages/billboard_thread.h"
#include "pages/image_window.h"
#include "pages/page_driver.h"
#include "pages/splash.h"
#include "pages/standard_pages.h"
#include "platform/platform.h"

namespace app {

class CMainFrame : public platform::TimerOwner,
                   public pages::IPageDriver,
                   public WizardNavigator,
                   private StartSteps,
                   private PageSequenceHost,
                   private engine::ConditionActionHost {
 public:
  explicit CMainFrame(platform::Platform& platform);
  ~CMainFrame() override;

  // WM_CREATE: run preparation and start. Returns 0, or -1 when the frame
  // could not go on.
  int OnCreate();
  void OnTimer(uint32_t id) override;

  // The start sequence; 0, or -1 after posting quit.
  int StartSetup();
  // Decrypts the scripts again after the password was accepted, then starts.
  int ResumeAfterPassword();
  // The password page when the script locks the setup: 1 when it is up
  // (the start waits for it), 0 otherwise.
  int AskPassword();
  // The language page, or the language file found from the system's
  // language applied: 1 when the start continues from there, 0 when it
  // should go on at once.
  int SelectLanguage();
  // Rewrites the standard layouts' captions from the language file, then
  // starts.
  int ApplyLanguage();
  [[noreturn]] void TerminateSelf();
  // Logs why the run cannot go on, says it where the user sees it, and ends.
  [[noreturn]] void EndWithReason(const std::string& reason);
  void LogEvent(const std::string& text) override { run_.LogEvent(text); }
  std::string ExpandMacros(const std::string& text) const override {
    return run_.ExpandMacros(text);
  }

  // Navigation, for the timers, the installation run and finishing.
  void ShowNextPage() override { sequence_.ShowNextPage(); }
  void ShowCompletePage() override { sequence_.ShowCompletePage(); }
  void ShowMergeModulesPage() override;
  void RunFinishing() override;
  void RunConditionsBoundTo(const std::string& name) override { RunPageConditions(name); }
  void RunFileActionsBoundTo(const std::string& name) override {
    fileActions_.RunFileActionsFor(name);
  }
  void RunAllFileActions() override { fileActions_.RunAllFileActions(); }
  const FileActions& fileActions() const { return fileActions_; }
  void EndRunSoon() override;
  void AbortToComplete() { sequence_.AbortToComplete(); }
  PageSequence& sequence() { return sequence_; }
  // The page most recently created; null before the first.
  pages::CImageWindow* currentPage() const { return currentPage_; }

  // The installation run, started by the progress page. Until one is
  // given the progress page only logs and moves on.
  void SetInstallationRun(std::function<void()> run) { installationRun_ = std::move(run); }
  // Replaces finishing on Finish (tests).
  void SetFinishing(std::function<void()> finishing) { finishing_ = std::move(finishing); }
  // Told of every page that is shown, after it was built.
  void SetPageShownObserver(std::function<void(pages::CImageWindow&)> observer) {
    pageShown_ = std::move(observer);
  }

  // The page driver.
  void OnPageAction(int windowId, int recordIndex, int clickCode, const std::string& name,
                    pages::CImageWindow& page, const std::string& layoutName) override;
  void RunInstallation() override;
  void SetCurrentPage(pages::CImageWindow* page) override { currentPage_ = page; }
  platform::FontSpec CurrentFont() const override { return font_; }
  void SetCurrentFont(const platform::FontSpec& font) override { font_ = font; }
  // A download in progress deletes its partial file and closes its handles
  // before the cancel goes on to end the setup.
  void SetUserCancelled(int32_t value) override {
    run_.state.userCancelled = value;
    if (value != 1) return;
    run_.outcome.Cancel("the user cancelled the setup");
    run_.transfer.StopAndWait(run_.platform.ui);
  }
  void SetCancelConfirmed(int32_t value) override;
  std::string RunFolder() const override { return run_.state.runFolder; }
  std::string LanguageFile() const override { return run_.state.languageFile; }

  // The run's facts, which the frame owns and hands to each stage.
  RunContext& context() { return run_; }
  const RunContext& context() const { return run_; }
  const CBackground& background() const { return background_; }
  // The start-up splash while it lasts; null when the script shows none.
  pages::CSplash* splash() const { return splash_.get(); }
  // The billboard show's thread once started; null when the script has none.
  pages::CBillBoardTH* billboard() const { return billboard_.get(); }
  Finishing& finishing() { return finisher_; }
  const UnattendedSetup& unattended() const { return unattended_; }

  static constexpr uint32_t kTimerAfterStartPage = 1;
  static constexpr uint32_t kTimerMergeModules = 2;
  static constexpr uint32_t kTimerAfterSplash = 3;
  static constexpr uint32_t kTimerEnd = 4;

 private:
  // A fixed pause of the run as it is taken: none in a silent run.
  uint32_t PauseForAPerson(uint32_t milliseconds) const;
  // The container reader, created on first use and kept.
  container::CRijndaelFILE& Cipher();
  // Runs a container operation; a damaged script is shown with the
  // container's own text and ends the run.
  template <typename Operation>
  auto Guarded(Operation operation);
  // The page sequence's host.
  void OpenPage(const std::string& layoutName, int index, int count, bool shown) override;
  void CloseCurrentPage() override;
  void RunPageConditions(const std::string& layoutName) override;
  void RunPageFileActions(const std::string& layoutName) override {
    fileActions_.RunFileActionsFor(layoutName);
  }
  // A start check failed: the run ends when the message loop next looks.
  int EndRunAtStart(const std::string& why);
  // The command line or the answer file failed the run before anything
  // was done: it ends with the outcome's status.
  int EndUnattendedRun();
  // The password from the answer file, checked as the page would check a
  // typed one: 1 when the start goes on from there (or the run ends), 0
  // when the page must ask.
  int AnswerPassword();
  // Opens the splash when SPLASH asks for a picture or a sound.
  void OpenSplash();
  // The installation-start page while the support files are unpacked.
  void RunStartPage();
  // A replaced page may still be on the call stack: it goes later.
  void RetirePage(std::unique_ptr<pages::CImageWindow> page);
  void PostRetiredCleanUp();
  // Counts the calls a page makes into the frame while they last.
  struct PageCall {
    explicit PageCall(CMainFrame& frame) : frame_(frame) { ++frame_.pageCalls_; }
    ~PageCall();
    CMainFrame& frame_;
  };
  // The password and language pages' steps.
  pages::PasswordVerdict VerifyPassword(pages::CImageWindow& page) override;
  void ApplyChosenLanguage(const std::string& languageFile) override;
  // Condition actions.
  void CancelSetup() override;
  void ShowMessage(const std::string& text) override;

  RunContext run_;
  // The run's services: the backend's, with the run's message path and
  // early end in front.
  platform::Platform& platform_ = run_.platform;
  std::unique_ptr<container::CRijndaelFILE> cipher_;
  // Conditions whose actions ran once already, by table position.
  std::bitset<engine::ConditionTable::kMaxRecords> conditionFired_;
  PageSequence sequence_{run_, *this};
  // A library's result 1 cancels as a condition's "CancelInstall();".
  FileActions fileActions_{run_, [this] {
                             run_.outcome.Cancel("a file action's library returned 1");
                             AbortToComplete();
                           }};
  std::unique_ptr<pages::CSplash> splash_;
  std::unique_ptr<pages::CBillBoardTH> billboard_;
  CBackground background_{platform_};
  std::unique_ptr<pages::CImageWindow> page_;
  pages::CImageWindow* currentPage_ = nullptr;
  std::vector<std::unique_ptr<pages::CImageWindow>> retiredPages_;
  int pageCalls_ = 0;
  bool silentFinishStarted_ = false;
  // Posted clean-ups check this, so they do nothing after the frame went.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  platform::FontSpec font_{"MS Sans Serif", 8, false, false, false};
  std::function<void()> installationRun_;
  std::function<void()> finishing_;
  std::function<void(pages::CImageWindow&)> pageShown_;
  SetupPassword password_{run_};
  FramePageHost pageHost_{run_, *this};
  pages::StandardPages standardPages_{pageHost_};
  Finishing finisher_{run_, *this, *this};
  UnattendedSetup unattended_{run_, *this, pageHost_};
};

}  // namespace app
