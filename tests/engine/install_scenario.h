// An installation on a fresh sim machine: the run folder with setup.inf,
// data.inf and the extracted payload, a progress page that records what
// the engine reports, and readers for the machine afterwards.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/engine.h"
#include "engine/file_copy.h"
#include "engine/folder_path.h"
#include "engine/uninstall_registration.h"
#include "platform/sim/sim_machine.h"
#include "support/host_files.h"
#include "support/scratch_machine.h"

namespace enginetest {

// The progress page as a test sees it.
struct RecordingPage : engine::EngineProgress {
  std::vector<std::string> statuses;
  std::vector<std::pair<int, std::string>> errors;
  int rangeUpper = -1;
  std::vector<int> positions;
  bool finished = false;
  void SetStatus(const std::string& text) override { statuses.push_back(text); }
  void SetRange(int, int upper) override { rangeUpper = upper; }
  void SetPosition(int position) override { positions.push_back(position); }
  void ErrorReported(int number, const std::string& message) override {
    errors.emplace_back(number, message);
  }
  void InstallationFinished() override { finished = true; }
  // "show", "hide" and each "p,t,x" report of the download bar.
  std::vector<std::string> downloadBar;
  void ShowDownloadBar() override { downloadBar.push_back("show"); }
  void HideDownloadBar() override { downloadBar.push_back("hide"); }
  void DownloadProgress(const std::string& fields) override { downloadBar.push_back(fields); }
};

// Features by name; anything not listed is unknown (selected).
struct FeatureStates : engine::FeatureLookup {
  std::map<std::string, int> states;
  int GetFeatureState(const std::string& name) const override {
    auto it = states.find(name);
    return it == states.end() ? -1 : it->second;
  }
};

class InstallScenario {
 public:
  static constexpr const char* kProductCode = "{5A0C1E22-0000-4000-8000-000000000001}";
  static constexpr const char* kRunFolderName = "qn101500";

  explicit InstallScenario(const std::string& profile = "xp", bool writableMedia = false)
      : scratch_(profile, writableMedia) {
    if (!scratch_.ok()) return;
    state.folders = engine::LoadMachineFolders(platform(), true, nullptr);
    state.folders.productName = "Test Product";
    state.folders.productCode = kProductCode;
    state.folders.productVersion = "1.0";
    state.folders.installDir = "C:\\Program Files\\Test Product\\";
    state.folders.defaultInstallDir = state.folders.installDir;
    state.runFolderName = kRunFolderName;
    state.scriptFile = RunFolder() + "setup.inf";
    state.dataScriptFile = RunFolder() + "data.inf";
    state.features = &features;
    engine::CreateFolderPath(platform().files, RunFolder());
  }
  ~InstallScenario() { engine_.reset(); }  // it holds the machine's services

  platform::Platform& platform() { return scratch_.platform(); }
  // Sections appended to machine.ini ([hosts] for the network); the
  // machine is opened again.
  void MachineConfig(const std::string& text) { scratch_.AppendConfig(text); }
  platform::sim::SimMachine& machine() { return scratch_.machine(); }
  std::filesystem::path mediaDir() const { return scratch_.mediaFolder(); }
  std::filesystem::path root() const { return scratch_.root(); }
  std::string RunFolder() const {
    return state.folders.tempFolder + std::string(kRunFolderName) + "\\";
  }
  std::string InstallDir() const { return state.folders.installDir; }
  std::string UninstallLogPath() const {
    return state.folders.windowsFolder + "\\Installer\\" + kProductCode + "\\uninstall.log";
  }

  void WriteFile(const std::string& path, const std::string& content) {
    const size_t slash = path.rfind('\\');
    engine::CreateFolderPath(platform().files, path.substr(0, slash));
    testsupport::WriteFile(platform().files.NativePath(path), content);
  }
  std::string ReadFile(const std::string& path) {
    return testsupport::ReadFile(platform().files.NativePath(path));
  }
  bool Exists(const std::string& path) { return platform().files.Exists(path); }

  // setup.inf: APPINFO with a14 "No" unless the script sets its own.
  void Script(const std::string& text) { WriteFile(state.scriptFile, text); }
  // data.inf from record pairs, each line ended with CR LF.
  void DataInf(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\r\n";
    WriteFile(state.dataScriptFile, text);
  }
  // A payload file as the extraction names it.
  void Payload(int index, const std::string& name, const std::string& content) {
    WriteFile(RunFolder() + "F" + std::to_string(index) + "_" + name, content);
  }

  // Answers of the setup-error box, in order; Ignore once they run out.
  std::vector<int> answers;
  std::vector<std::pair<std::string, int>> questions;
  std::function<void()> beforeAnswer;

  int Run() {
    engine_ = std::make_unique<engine::CQNEngine>(platform(), state, &page,
                                                  [this](const std::string& line) {
                                                    // The worker and the user-interface thread both
                                                    // log.
                                                    std::lock_guard<std::mutex> lock(eventsMutex_);
                                                    events.push_back(line);
                                                  });
    engine_->SetErrorQuestion([this](const std::string& message, int mode) {
      questions.emplace_back(message, mode);
      if (beforeAnswer) beforeAnswer();
      if (mode == 255 || answers.empty()) return mode == 255 ? 3 : 2;
      const int answer = answers.front();
      answers.erase(answers.begin());
      return answer;
    });
    if (replaceActions) engine_->SetActions(actions);
    return engine_->Install();
  }
  engine::CQNEngine& engine() { return *engine_; }

  std::vector<std::string> LogLines() {
    std::vector<std::string> lines;
    const std::string text = ReadFile(UninstallLogPath());
    size_t start = 0;
    for (size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
      lines.push_back(text.substr(start, end - start));
    EXPECT_EQ(start, text.size()) << "log does not end with CR LF";
    return lines;
  }
  std::vector<std::string> LogLinesOf(const std::string& kind) {
    std::vector<std::string> out;
    for (const std::string& line : LogLines())
      if (line.rfind(kind + "=", 0) == 0) out.push_back(line.substr(kind.size() + 1));
    return out;
  }

  platform::RegValue Value(platform::RegRoot root, const std::string& key,
                           const std::string& name) {
    platform::RegValue value;
    platform().registry.QueryValue(root, key, name, &value);
    return value;
  }

  engine::EngineRunState state;
  engine::EngineActions actions;
  bool replaceActions = true;  // false runs the standard actions
  FeatureStates features;
  RecordingPage page;
  std::vector<std::string> events;
  std::mutex eventsMutex_;

 private:
  testsupport::ScratchMachine scratch_;
  std::unique_ptr<engine::CQNEngine> engine_;
};

}  // namespace enginetest
