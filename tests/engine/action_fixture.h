// An install action's world on a sim machine: the machine, its folders, a
// setup script written onto it, a source folder, the uninstall records and
// the answers the retry question gives.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "archive/extract_uninstall.h"
#include "engine/action_context.h"
#include "engine/folder_set.h"
#include "engine/macros.h"
#include "engine/os_name.h"
#include "engine/script_variables.h"
#include "support/host_files.h"
#include "support/scratch_machine.h"

namespace enginetest {

// One uninstall record as its kind and value; the defaulted == lets whole vectors of records be
// compared with EXPECT_EQ.
struct Record {
  std::string kind, value;
  bool operator==(const Record&) const = default;
};

// Lets gtest print a Record as kind=value when a comparison of record vectors fails.
inline std::ostream& operator<<(std::ostream& out, const Record& r) {
  return out << r.kind << "=" << r.value;
}

// Keeps every LogUninstall call in call order, so tests can check both which records were written
// and their sequence.
class Recorder : public archive::UninstallRecorder {
 public:
  void LogUninstall(const std::string& kind, const std::string& value) override {
    records.push_back({kind, value});
  }
  std::vector<Record> records;
};

class ActionFixture {
 public:
  // Windows paths on the sim machine; kInstallDir and kSource end in a backslash so a file name
  // appends directly, e.g. kSource + "abc.ico".
  static constexpr const char* kInstallDir = "C:\\Program Files\\Tallyo Notes\\";
  static constexpr const char* kScript = "C:\\qnrun\\setup.inf";
  static constexpr const char* kSource = "C:\\qnrun\\src\\";

  // If the scratch machine did not come up, the constructor returns at once and ctx_ stays empty,
  // so a test must check ok() before calling ctx().
  explicit ActionFixture(const std::string& profile = "xp") : scratch_(profile) {
    if (!scratch_.ok()) return;
    platform::Platform& p = scratch_.platform();
    engine::FolderLoadReport report;
    // Folders come from the machine first; the product fields and both install directories are
    // then overwritten with fixed values the tests expect.
    folders_ = engine::LoadMachineFolders(p, true, &report);
    folders_.productName = "Tallyo Notes";
    folders_.productCode = "{TALLYO-241}";
    folders_.installDir = kInstallDir;
    folders_.defaultInstallDir = kInstallDir;
    // The expander is built only after folders_ holds its final values and is handed folders_ and
    // variables_ by name.
    expander_ = std::make_unique<engine::MacroExpander>(engine::MacroVariant::kEngine, folders_,
                                                        variables_);
    // Makes the parent folders of the script, the payload files and the install directory, so
    // later writes and copies into them have somewhere to go.
    p.files.MakeDirectory("C:\\qnrun");
    p.files.MakeDirectory("C:\\qnrun\\src");
    p.files.MakeDirectory("C:\\Program Files\\Tallyo Notes");
    // The callbacks route the action's output into the public fields: log lines go to logLines, a
    // feature counts as selected unless its name is in deselected, and the retry question is
    // recorded in questions.
    ctx_ = std::make_unique<engine::ActionContext>(
        engine::ActionContext{p,
                              *expander_,
                              folders_,
                              recorder_,
                              [this](const std::string& line) { logLines.push_back(line); },
                              kScript,
                              kSource,
                              engine::OsNameFor(p.system.Version()),
                              [this](const std::string& f) { return deselected.count(f) == 0; },
                              [this](const std::string& message) {
                                questions.push_back(message);
                                // With no queued answer the question returns 2, so a test that
                                // queues none gets 2 for every question.
                                if (answers.empty()) return 2;
                                int a = answers.front();
                                answers.pop_front();
                                return a;
                              },
                              {}});
  }
  bool ok() const { return scratch_.ok(); }
  engine::ActionContext& ctx() { return *ctx_; }
  platform::Platform& platform() { return scratch_.platform(); }
  platform::sim::SimMachine& machine() { return scratch_.machine(); }
  const engine::FolderSet& folders() const { return folders_; }
  std::vector<Record>& records() { return recorder_.records; }

  // Writes the setup script (INI text).
  void Script(const std::string& text) { WriteFile(kScript, text); }
  // A payload file in the source folder.
  void SourceFile(const std::string& name, const std::string& text) {
    WriteFile(std::string(kSource) + name, text);
  }
  void WriteFile(const std::string& windowsPath, const std::string& text) {
    testsupport::WriteFile(machine().files().HostPath(windowsPath), text);
  }
  std::string ReadFile(const std::string& windowsPath) {
    return testsupport::ReadFile(machine().files().HostPath(windowsPath));
  }
  std::string LaunchLog() { return testsupport::LaunchLog(machine()); }

  // Tests fill deselected and answers before running an action and read logLines and questions
  // afterwards.
  std::vector<std::string> logLines;
  std::set<std::string> deselected;
  std::deque<int> answers;
  std::vector<std::string> questions;

 private:
  // Declared before everything that uses its machine, so it goes after them.
  testsupport::ScratchMachine scratch_;
  engine::FolderSet folders_;
  engine::ScriptVariables variables_;
  // Held by pointer so they can be built in the constructor body after folders_ is loaded, and
  // left unbuilt on an early return.
  std::unique_ptr<engine::MacroExpander> expander_;
  Recorder recorder_;
  std::unique_ptr<engine::ActionContext> ctx_;
};

}  // namespace enginetest
