// What the command line asks of a run beyond the pages: the switches
// checked before anything is done, the installation folder of /D=, the
// answer file's answers put into the run state as the pages would have put
// them, and the answers of an interactive run saved for a replay.
#pragma once

#include <optional>
#include <string>

#include "app/answer_file.h"
#include "app/page_sequence.h"
#include "app/run_context.h"
#include "pages/page_driver.h"
#include "pages/standard_page_host.h"

namespace pages {
class CImageWindow;
}

namespace app {

class UnattendedSetup {
 public:
  UnattendedSetup(RunContext& run, pages::IPageDriver& driver, pages::IStandardPageHost& host)
      : run_(run), driver_(driver), host_(host) {}

  // After the product settings, before anything is asked or installed: a
  // switch not understood, a /D= folder the browse rules refuse and an
  // answer file that is not sound fail the run (false, the reason logged
  // and, in an interactive run, shown). A silent run becomes a hidden one.
  bool Prepare();

  bool silent() const { return run_.options.silent; }
  // The answer file's answers; nothing without /ANSWERS=.
  const std::optional<SetupAnswers>& answers() const { return answers_; }
  // The language file the answer file chose; empty when it chose none.
  const std::string& answeredLanguageFile() const { return languageFile_; }

  // Once the features are known: the installation folder, the customer,
  // the all-users choice, the setup type and the features, as the pages
  // would have set them. An interactive run's pages then show them.
  void ApplyAnswers(const PageSequence& sequence);
  // The launch boxes of the completion page: ticked as answered on the page
  // an interactive run shows (the person may still change them), or chosen
  // at Finish in a silent run; never after a failure or a cancel.
  void ApplyLaunchAnswers(pages::CImageWindow* completionPage);

  // /SAVEANSWERS=: this run's answers written at Finish for a replay.
  void SaveAnswers(const PageSequence& sequence);

  // Ends nothing itself: logs why the run fails, notes it in the outcome
  // and, when a person is there, says it in a box, with `more` after it there.
  void Fail(const std::string& why, const std::string& more = "");

 private:
  // The browse's rules for a folder named by `source`; the folder with a
  // closing backslash in `folder`.
  bool CheckFolder(const std::string& path, const std::string& source, std::string* folder);
  bool CheckAnswers(SetupAnswers& answers);

  RunContext& run_;
  pages::IPageDriver& driver_;
  pages::IStandardPageHost& host_;
  std::optional<SetupAnswers> answers_;
  std::string installFolder_, installFolderSource_, languageFile_;
  std::string languageMethod_;  // APPINFO METHOD
  bool locked_ = false;         // PASSWORD a1 "Yes"
};

}  // namespace app
