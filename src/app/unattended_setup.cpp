/*
 * Carries the command line's and an answer file's choices into a run that may show no page.
 * Prepare runs before the wizard: it reads the language method and lock flag, checks the switches,
 * the /D= folder and the answer file, and keeps the answers only when every check passes.
 * ApplyAnswers writes them into the run's state once the page sequence is known.
 * ApplyLaunchAnswers sets the completion page's boxes after a successful installation, and
 * SaveAnswers writes this run's choices for a replay. Every refusal in Prepare and its checks goes
 * through Fail.
 */
#include "app/unattended_setup.h"

#include <fstream>

#include "app/all_users_choice.h"
#include "app/command_line.h"
#include "app/features.h"
#include "app/language_files.h"
#include "pages/cancel_setup.h"
#include "pages/image_window.h"
#include "pages/path_dialog.h"
#include "pages/standard_pages.h"
#include "platform/windows_text.h"

namespace app {

namespace {

const char kCustomerPage[] = "customer.lcd";
const char kAnswerFile[] = "the answer file";
const char kCommandLine[] = "the command line";

bool AsksLanguage(const std::string& method) {
  return method == "Ask User" || method == "Auto-Detect";
}

// "French" for "D:\languages\French.lan".
std::string LanguageName(const std::string& file) {
  // Without a separator find_last_of gives npos, and npos + 1 wraps to 0, so a bare "French.lan"
  // is taken whole. A name that is only ".lan" keeps its suffix.
  std::string name = file.substr(file.find_last_of("\\/") + 1);
  if (name.size() > 4 && platform::SameName(name.substr(name.size() - 4), ".lan"))
    name.resize(name.size() - 4);
  return name;
}

}  // namespace

void UnattendedSetup::Fail(const std::string& why, const std::string& more) {
  run_.LogEvent(why);
  run_.outcome.Fail(why);
  // The log and the run's outcome get only the short reason. The extra text, such as the switch
  // list, is added to the box after a blank line.
  if (!silent())
    run_.platform.ui.ShowMessageBox(more.empty() ? why : why + "\r\n\r\n" + more,
                                    pages::kSetupCaption, platform::kMbOk | platform::kMbIconError);
}

bool UnattendedSetup::CheckFolder(const std::string& path, const std::string& source,
                                  std::string* folder) {
  platform::Files& files = run_.platform.files;
  if (!pages::IsValidFolderPath(path)) {
    Fail("The installation folder " + path + " from " + source +
         " is invalid: a drive letter, \":\\\" and folder names that neither begin nor end "
         "with a blank or a full stop and hold none of \\ / : * ? \" < > |");
    return false;
  }
  // The first three characters are the drive root: for "D:\Apps" that is "D:\", and the message
  // names drive "D:".
  if (!files.IsDirectory(path.substr(0, 3))) {
    Fail("The installation folder " + path + " from " + source +
         " can not be created: there is no drive " + path.substr(0, 2));
    return false;
  }
  *folder = path;
  // Callers may pass the same string as path and folder, as CheckAnswers does, so the answer is
  // normalised in place: "D:\Apps" becomes "D:\Apps\".
  if (folder->back() != '\\') *folder += '\\';
  return true;
}

bool UnattendedSetup::CheckAnswers(SetupAnswers& answers) {
  const std::string source = std::string(kAnswerFile) + " " + run_.options.answersFile;
  if (answers.installFolder &&
      !CheckFolder(*answers.installFolder, source, &*answers.installFolder))
    return false;
  if (!answers.features.empty()) {
    // The feature table comes later in the start; the script's own list
    // is read now so that nothing is done for a file naming a feature the
    // setup does not have.
    FeatureTable table;
    table.LoadFeatures(run_.platform.profile, run_.state.scriptFile);
    for (const auto& [name, install] : answers.features) {
      // The first feature the script's table does not know fails the whole file. Names are only
      // looked up here; no state changes in the run's own feature table.
      if (table.GetFeatureState(name) == kFeatureUnknown) {
        Fail("The answer file " + run_.options.answersFile + " names the feature \"" + name +
             "\", which this setup does not have");
        return false;
      }
    }
  }
  if (answers.language) {
    // A language given to a setup that does not ask for one is logged and ignored, not treated as
    // a failure, and languageFile_ is left unchanged.
    if (!AsksLanguage(languageMethod_)) {
      run_.log.Line("The answer file's language " + *answers.language +
                    " is not used: this setup has no choice of language");
    } else if (!platform::IsWindowsName(*answers.language)) {
      Fail("The answer file " + run_.options.answersFile + " names the language \"" +
           *answers.language + "\", which is not a file name");
      return false;
    } else {
      const std::string file =
          LanguageFilePath(run_.platform.files, run_.folders.currentDirectory, *answers.language);
      if (!run_.platform.files.Exists(file)) {
        Fail("The answer file " + run_.options.answersFile + " names the language \"" +
             *answers.language + "\", which this setup does not have (no " + file + ")");
        return false;
      }
      languageFile_ = file;
    }
  }
  return true;
}

bool UnattendedSetup::Prepare() {
  const SetupOptions& options = run_.options;
  // The scripts go with the run folder before Finish, where the answers
  // are saved: what they say about the questions is kept now.
  languageMethod_ = run_.ReadScript("APPINFO", "METHOD");
  locked_ = run_.ReadScript("PASSWORD", "a1") == "Yes";
  if (options.silent) {
    // As in a hidden run: no page is shown and the installation runs at once.
    run_.state.hiddenRun = kSet;
    run_.log.Line("Silent run: no page is shown");
  }
  // This runs after the silent flag is set and before any folder or answer file is read, so an
  // unknown switch stops the run first.
  if (!options.unknownSwitch.empty()) {
    // The log keeps the one line that matters; the box shows what is known.
    Fail("The switch " + options.unknownSwitch + " is not known.", SwitchesHelpText());
    return false;
  }
  if (!options.installFolder.empty()) {
    if (!CheckFolder(options.installFolder, std::string(kCommandLine) + "'s /D=", &installFolder_))
      return false;
    installFolderSource_ = kCommandLine;
  }
  if (options.answersFile.empty()) return true;
  SetupAnswers answers;
  std::string error;
  if (!ReadAnswerFile(run_.platform.files, options.answersFile, &answers, &error)) {
    Fail("The answers cannot be used: " + error);
    return false;
  }
  if (!CheckAnswers(answers)) return false;
  run_.log.Line("Answers read from " + options.answersFile);
  // The command line's folder is the more particular.
  if (answers.installFolder && installFolder_.empty()) {
    // The file's folder was already checked above even when the command line's folder wins and it
    // goes unused.
    installFolder_ = *answers.installFolder;
    installFolderSource_ = kAnswerFile;
  }
  // answers_ is set only after every check has passed, so the Apply methods see either a fully
  // checked file or nothing.
  answers_ = std::move(answers);
  return true;
}

void UnattendedSetup::ApplyAnswers(const PageSequence& sequence) {
  platform::Platform& p = run_.platform;
  if (!installFolder_.empty()) {
    run_.folders.installDir = installFolder_;
    run_.log.Line("Installation folder: " + installFolder_ + " (from " + installFolderSource_ +
                  ")");
    // The question the folder page would ask is logged as answered, while the folder itself is
    // left for the installation to create.
    if (!p.files.IsDirectory(installFolder_))
      run_.log.Line("Question \"The folder " + installFolder_ +
                    " does not exist. Do you want the folder to be created?\": Yes, given by " +
                    installFolderSource_ + "; the installation creates it");
  }
  if (!answers_) return;
  const SetupAnswers& a = *answers_;
  if (a.allUsers) {
    ApplyAllUsersChoice(run_, *a.allUsers);
    run_.log.Line(std::string("Installed for: ") +
                  (*a.allUsers ? "anyone who uses this computer" : "only for me") +
                  " (from the answer file)");
  }
  if (a.userName || a.organization) {
    // A value the file leaves out falls back to the current one, so a file with only an
    // organisation keeps the current user name.
    const std::string user = a.userName.value_or(run_.folders.userName);
    const std::string company = a.organization.value_or(run_.folders.companyName);
    // There are three cases. A shown customer page is prefilled and may still be edited; a silent
    // run whose sequence lists the page records the values as the page would; otherwise they are
    // only set.
    if (!silent()) {
      // The customer page shows them; the person may still change them.
      host_.SetUserInfo(user, company);
      run_.state.product.prefillCustomer = kSet;
    } else if (sequence.Lists(kCustomerPage)) {
      // Recorded as the page records what it was given.
      pages::RecordCustomer(p, driver_, host_, user, company);
    } else {
      host_.SetUserInfo(user, company);
    }
    run_.log.Line("Customer: " + user + ", " + company + " (from the answer file)");
  }
  if (a.setupType) {
    run_.state.setupTypeChoice = *a.setupType;
    run_.log.Line("Setup type: " + std::to_string(*a.setupType) + " (from the answer file)");
  }
  for (const auto& [name, install] : a.features) {
    run_.features.SetFeatureState(name, install ? kFeatureSelected : kFeatureNotSelected);
    run_.log.Line("Feature " + name + (install ? ": installed" : ": left out") +
                  " (from the answer file)");
  }
}

void UnattendedSetup::ApplyLaunchAnswers(pages::CImageWindow* completionPage) {
  // Only after an installation that went well: a failed or cancelled run
  // starts nothing, whatever the file says.
  SetupState& s = run_.state;
  if (!answers_ || !run_.outcome.installed() || s.skipToEnd == kSet || s.cancelConfirmed == kSet)
    return;
  auto apply = [&](const std::optional<bool>& answer, bool offered, const char* control,
                   int32_t& chosen) {
    // An answer for a box the script does not offer is ignored. Otherwise the chosen flag is set
    // even with no page, and the box is ticked or cleared only when the page has that control.
    if (!answer || !offered) return;
    chosen = *answer ? kSet : kClear;
    if (!completionPage) return;
    const platform::WindowHandle box = completionPage->WindowByName(control);
    if (box != platform::kNoWindow)
      run_.platform.widgets.SetCheck(box, *answer ? platform::kChecked : platform::kUnchecked);
  };
  apply(answers_->launchProgram, s.product.launchProgramBox == kSet, "IDC_LAUNCHFILE",
        s.launchProgramChosen);
  apply(answers_->showReadme, s.product.showReadmeBox == kSet, "IDC_LAUNCHREADME",
        s.showReadmeChosen);
}

void UnattendedSetup::SaveAnswers(const PageSequence& sequence) {
  const std::string& path = run_.options.saveAnswersFile;
  if (path.empty()) return;
  const SetupState& s = run_.state;
  SetupAnswers a;
  if (sequence.Lists(kCustomerPage)) {
    a.userName = run_.folders.userName;
    a.organization = run_.folders.companyName;
  }
  // allUsers counts as true for any value other than kClear, and every feature is written as
  // installed unless it is kFeatureNotSelected.
  a.allUsers = s.product.allUsers != kClear;
  a.installFolder = run_.folders.installDir;
  if (s.setupTypeChoice >= kSetupTypeTypical && s.setupTypeChoice <= kSetupTypeCustom)
    a.setupType = s.setupTypeChoice;
  // The language is written only when the setup asks for one and the file's name, without ".lan",
  // is not "language".
  if (AsksLanguage(languageMethod_) &&
      !platform::SameName(LanguageName(s.languageFile), "language"))
    a.language = LanguageName(s.languageFile);
  if (s.product.launchProgramBox == kSet) a.launchProgram = s.launchProgramChosen == kSet;
  if (s.product.showReadmeBox == kSet) a.showReadme = s.showReadmeChosen == kSet;
  for (const Feature& feature : run_.features.features())
    a.features.emplace_back(feature.name, feature.state != kFeatureNotSelected);

  std::string text, error;
  if (FormatAnswerFile(a, &text, &error)) {
    // The password is not written: an answer file lies on shares and in
    // mail, and a locked setup's password is for the administrator to add.
    if (locked_)
      text = "; This setup is locked: add Password=... under [Setup] for a replay.\r\n" + text;
    // The file is truncated, and the stream is tested after close, so a failed final flush also
    // counts as not written.
    std::ofstream out(run_.platform.files.NativePath(path), std::ios::binary | std::ios::trunc);
    out << text;
    out.close();
    if (out) {
      run_.log.Line("Answers saved to " + path);
      return;
    }
    error = "the file cannot be written";
  }
  // The installation itself is not undone by this: its status stays, and
  // the person who asked for the file is told.
  const std::string why = "The answers cannot be saved to " + path + ": " + error;
  run_.log.Line(why);
  run_.LogEvent(why);
  if (!silent())
    run_.platform.ui.ShowMessageBox(why, pages::kSetupCaption,
                                    platform::kMbOk | platform::kMbIconError);
}

}  // namespace app
