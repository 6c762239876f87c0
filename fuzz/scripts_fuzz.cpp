// libFuzzer target: the readers of a package's plain scripts and layouts.
// One input is cut at "\x01\x02" into a main script, a file list and a
// layout page; each goes through its reader on a simulated machine:
// the INI document (and its rewrite), rich text, the conditions with their
// evaluation and actions, the features, the macro expansion, the file
// list, and a page built from the layout. Any failure must be a refusal
// or an event-log line, never a crash, a hang or an out-of-bounds access.
//
// Build and run: tools/fuzz-scripts.sh SECONDS
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/features.h"
#include "engine/condition_api.h"
#include "engine/condition_reader.h"
#include "engine/conditions.h"
#include "engine/file_list.h"
#include "engine/folder_set.h"
#include "engine/macros.h"
#include "engine/script_variables.h"
#include "pages/image_window.h"
#include "platform/sim/ini_document.h"
#include "platform/sim/rtf_text.h"
#include "platform/sim/sim_machine.h"

namespace {

struct Ended : std::runtime_error {
  Ended() : std::runtime_error("ended") {}
};

// A driver that takes what a page tells it and asks nothing.
class QuietDriver : public pages::IPageDriver {
 public:
  void OnPageAction(int, int, int, const std::string&, pages::CImageWindow&,
                    const std::string&) override {}
  void RunInstallation() override {}
  void SetCurrentPage(pages::CImageWindow*) override {}
  std::string ExpandMacros(const std::string& text) const override { return text; }
  void LogEvent(const std::string&) override {}
  platform::FontSpec CurrentFont() const override { return font_; }
  void SetCurrentFont(const platform::FontSpec& font) override { font_ = font; }
  void SetUserCancelled(int32_t) override {}
  void SetCancelConfirmed(int32_t) override {}
  std::string RunFolder() const override { return "D:\\run\\"; }
  std::string LanguageFile() const override { return "D:\\language.lan"; }

 private:
  platform::FontSpec font_{"MS Sans Serif", 8, false, false, false};
};

class QuietHost : public engine::ConditionActionHost {
 public:
  void CancelSetup() override {}
  void ShowMessage(const std::string&) override {}
};

platform::sim::SimMachine& Machine() {
  static std::unique_ptr<platform::sim::SimMachine> machine = [] {
    std::string root = "/tmp/qn-scripts-fuzz-" + std::to_string(::getpid());
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root + "/media/theme");
    platform::sim::MachineOptions options;
    options.machineDir = root + "/machine";
    options.mediaDir = root + "/media";
    std::string error;
    auto opened = platform::sim::SimMachine::Open(options, &error);
    if (!opened) {
      std::fprintf(stderr, "machine: %s\n", error.c_str());
      std::abort();
    }
    opened->process().SetTerminateHook([] { throw Ended(); });
    opened->ui().SetPromptAnswerer(
        [](const std::string&, const std::string&, unsigned) { return platform::kIdOk; });
    return opened;
  }();
  return *machine;
}

std::vector<std::string> Split(const uint8_t* data, size_t size) {
  std::vector<std::string> parts(1);
  for (size_t i = 0; i < size; ++i) {
    if (i + 1 < size && data[i] == 1 && data[i + 1] == 2 && parts.size() < 3) {
      parts.emplace_back();
      ++i;
      continue;
    }
    parts.back().push_back(static_cast<char>(data[i]));
  }
  parts.resize(3);
  return parts;
}

void Write(platform::sim::SimMachine& machine, const std::string& path, const std::string& bytes) {
  std::ofstream(machine.files().HostPath(path), std::ios::binary | std::ios::trunc) << bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  if (size > 64 * 1024) return 0;
  auto parts = Split(data, size);
  const std::string& script = parts[0];
  platform::sim::SimMachine& machine = Machine();
  platform::Platform& system = machine.platform();

  // The INI document and its rewrite.
  auto document = platform::sim::IniDocument::FromBytes(script);
  (void)document.Value("CONDITIONS", "TOTAL");
  (void)platform::sim::IniDocument::FromBytes(document.ToBytes());

  Write(machine, "D:\\setup.inf", script);
  engine::Logger quiet = [](const std::string&) {};
  engine::ConditionTable conditions =
      engine::ReadConditions(system.profile, "D:\\setup.inf", quiet);
  engine::FolderSet folders;
  engine::ScriptVariables variables;
  engine::MacroExpander frame(engine::MacroVariant::kFrame, folders, variables);
  engine::MacroExpander engineSide(engine::MacroVariant::kEngine, folders, variables);
  (void)frame.ExpandMacros(parts[1]);
  (void)engineSide.ExpandMacros(parts[1]);
  QuietHost host;
  engine::CConditionAPI actions(host, quiet);
  engine::ConditionEvaluator evaluator(conditions, frame, &actions);
  for (int i = 0; i < static_cast<int>(conditions.records().size()); ++i)
    (void)evaluator.EvaluateCondition(i);
  evaluator.EvaluatePageConditions("welcome.lcd");
  app::FeatureTable features;
  features.LoadFeatures(system.profile, "D:\\setup.inf", quiet);
  features.LoadMinimalFeatures(system.profile, "D:\\setup.inf", quiet);

  (void)engine::ParseFileList(parts[1], quiet);
  (void)platform::sim::RichTextToPlain(parts[1]);

  Write(machine, "D:\\theme\\page.lcd", parts[2]);
  try {
    QuietDriver driver;
    pages::CImageWindow page(system, driver);
    page.LoadPage("D:\\theme\\", "page.lcd", 0, 1);
  } catch (const Ended&) {
    // The page ended the run, as a broken page may.
  }
  return 0;
}
