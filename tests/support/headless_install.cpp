#include "support/headless_install.h"

#include <stdexcept>
#include <string>

#include "app/features.h"
#include "app/installation_run.h"
#include "app/run_folders.h"
#include "app/setup_data.h"
#include "archive/compress.h"
#include "container/rijndael_file.h"
#include "engine/condition_reader.h"
#include "engine/macros.h"

namespace testsupport {

namespace {

// The progress page reduced to lines: each status once, the bar's range,
// errors; per-file positions are only counted, one line each would drown
// the rest.
class PrintingProgress : public engine::EngineProgress {
 public:
  explicit PrintingProgress(std::FILE* out) : out_(out) {}
  void SetStatus(const std::string& text) override { Line("status " + text); }
  void SetRange(int, int upper) override { Line("range " + std::to_string(upper)); }
  void SetPosition(int position) override { last_ = position; }
  void ErrorReported(int number, const std::string& message) override {
    Line("error " + std::to_string(number) + " " + message);
  }
  void InstallationFinished() override { Line("position " + std::to_string(last_)); }

 private:
  void Line(const std::string& text) {
    std::fprintf(out_, "%s\n", text.c_str());
    std::fflush(out_);
  }
  std::FILE* out_;
  int last_ = -1;
};

void PrintFolders(std::FILE* out, const engine::FolderSet& f, const std::string& tempFolder) {
  const std::pair<const char*, const std::string*> values[] = {
      {"WindowsFolder", &f.windowsFolder},   {"SystemFolder", &f.systemFolder},
      {"TempFolder", &tempFolder},           {"ProgramFilesFolder", &f.programFiles},
      {"CommonFilesFolder", &f.commonFiles}, {"AppDataFolder", &f.appData},
      {"PersonalFolder", &f.personal},       {"StartMenu", &f.startMenu},
      {"ProgramsMenu", &f.programsMenu},     {"Desktop", &f.desktop},
      {"InstallDir", &f.installDir},         {"CurrentDirectory", &f.currentDirectory},
  };
  for (const auto& [name, value] : values)
    std::fprintf(out, "folder %s=%s\n", name, value->c_str());
}

}  // namespace

int RunHeadlessInstallation(platform::Platform& platform, std::FILE* out,
                            std::string* uninstallLog) {
  auto log = [out](const std::string& text) { std::fprintf(out, "event %s\n", text.c_str()); };
  app::SetupState state;
  engine::FolderSet folders;
  engine::ScriptVariables variables;
  engine::MacroExpander expander(engine::MacroVariant::kFrame, folders, variables);
  auto expand = [&expander](const std::string& text) { return expander.ExpandMacros(text); };

  app::PrepareRunFolders(platform, state);
  container::CRijndaelFILE cipher(&platform.files);
  try {
    if (!app::LoadScriptFiles(platform, state, cipher)) {
      std::fprintf(out, "error setup.nsx or data.nsx is missing in %s\n",
                   state.setupFolder.c_str());
      return 1;
    }
  } catch (const std::runtime_error& error) {
    std::fprintf(out, "error %s\n", error.what());
    return 1;
  }
  app::ReadSystemFolders(platform, state, folders, log);
  app::ReadProductSettings(platform, state, folders, expand);
  engine::ConditionTable conditions =
      engine::ReadConditions(platform.profile, state.scriptFile, log);
  app::FeatureTable features;
  features.LoadFeatures(platform.profile, state.scriptFile, log);
  features.LoadMinimalFeatures(platform.profile, state.scriptFile, log);

  // The start page's unpacking of the payload into the run folder.
  if (state.diskImageMedia != app::kSet) {
    archive::CCompress compress(archive::CompressServices::From(platform, {}),
                                app::PayloadMedia(state));
    if (compress.UnCompress() != 1) {
      std::fprintf(out, "error the payload could not be unpacked (status %d)\n", compress.Status());
      return 1;
    }
  }

  PrintingProgress progress(out);
  app::InstallationInputs inputs{platform, state,     folders, variables, conditions,
                                 features, &progress, log,     {}};
  bool aborted = false;
  app::InstallationFollowUps next;
  next.showCompletePage = [&aborted] { aborted = true; };
  app::RunInstallation(inputs, next);

  PrintFolders(out, folders, state.tempFolder);
  const std::string logPath =
      expander.ExpandMacros("<WindowsFolder>\\Installer\\<ProductCode>\\uninstall.log");
  std::fprintf(out, "uninstall-log %s\n", logPath.c_str());
  if (uninstallLog) *uninstallLog = logPath;
  std::fprintf(out, "result %s\n", aborted ? "aborted" : "installed");
  return aborted ? 1 : 0;
}

}  // namespace testsupport
